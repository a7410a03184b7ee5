// SPDX-License-Identifier: MIT
// Writes the manual page threeroads(6) from the command line's own option table, so the page
// and --help cannot disagree. Run by the build: threeroads_manpage VERSION OUT
#include <fstream>
#include <iostream>
#include <string>

#include "app/command_line.h"

namespace {

// roff takes a leading dot or quote as a request and a backslash as an escape.
std::string roff(const std::string& text) {
  std::string out;
  // Each character is escaped on its own, so the name --level comes out as \-\-level; the escaped
  // dash prints as a plain minus that can be copied into a shell.
  for (char c : text) {
    if (c == '\\') {
      out += "\\e";
    } else if (c == '-') {
      out += "\\-";
    } else {
      out += c;
    }
  }
  // \& prints nothing but takes the first column, so a text starting with a dot or quote is set as
  // text. A leading backslash or dash was already escaped above.
  if (!out.empty() && (out[0] == '.' || out[0] == '\'')) out = "\\&" + out;
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: threeroads_manpage VERSION OUT\n";
    return 2;
  }
  const std::string version = argv[1];
  std::ofstream out(argv[2]);
  // The empty third field of .TH is the date, so the same version and option table give the same
  // page.
  out << ".TH THREEROADS 6 \"\" \"threeroads " << version << "\" \"Games\"\n"
      << ".SH NAME\nthreeroads \\- drive a mountain, a city or a country road against the "
         "clock\n"
      << ".SH SYNOPSIS\n.B threeroads\n[\\fIoptions\\fR]\n"
      << ".SH DESCRIPTION\n"
         "Three Roads is a single-player 3D driving game. Pick one of five cars in the "
         "garage and one of thirty timed levels, then drive to the destination, cross a "
         "bridge, carry a passenger or park before the countdown runs out, past traffic, "
         "red lights, rolling stones, a falling tree and a crossing bus.\n"
         ".PP\nIn a level the arrow keys or WASD steer and drive, Space pulls the hand "
         "brake, Escape pauses, R works the reverse lever and H the headlights; a gamepad "
         "works too. In menus the arrows or Tab move the focus and Enter presses.\n"
      << ".SH OPTIONS\n";
  // Each option is a .TP entry: the next line is its tag, and the line after that its indented
  // text. A name --level with argument N gives ".B \-\-level \fIN\fR", bold with the argument in
  // italics.
  for (const app::OptionHelp& o : app::optionHelp()) {
    out << ".TP\n.B " << roff(o.name);
    if (!o.arg.empty()) out << " \\fI" << roff(o.arg) << "\\fR";
    out << "\n" << roff(o.help) << "\n";
  }
  out << ".PP\nAn option's value may also follow an equals sign, as in "
         "\\fB\\-\\-level=4\\fR.\n"
      << ".SH ENVIRONMENT\n.TP\n.B THREEROADS_ASSETS\nthe folder of the game's data, in "
         "place of the one installed with it\n"
      << ".SH FILES\n.TP\n.I $XDG_DATA_HOME/threeroads/\nthe player's progress\n"
      << ".TP\n.I $XDG_CONFIG_HOME/threeroads/\nsettings\n"
      << ".TP\n.I $XDG_STATE_HOME/threeroads/\nthe event log and crash reports\n";
  // Closing flushes the buffer, so the test below sees a failed last write as well as a file that
  // never opened.
  out.close();
  if (!out) {
    std::cerr << "threeroads_manpage: cannot write " << argv[2] << "\n";
    return 1;
  }
  return 0;
}
