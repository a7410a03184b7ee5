// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "platform/links.h"

// Runs a table of URLs through a LinkPolicy made from two web links and one mail address, and
// checks the reason given for each. A web link must match a listed one whole, so an added ?x=1 is
// refused; a mailto is judged by its address and may carry a subject and body.
TEST(Links, OnlyTheSettingsLinksAndMailToTheirAddressOpen) {
  const tr::LinkPolicy policy({"https://store.example/app", "http://mail.example/"},
                              {"feedback@example.org"});
  struct Case {
    const char* url;
    const char* refusal;  // "" when it opens
  };
  for (Case c : {Case{"https://store.example/app", ""}, Case{"http://mail.example/", ""},
                 Case{"mailto:feedback@example.org?subject=Three%20Roads&body=Hi%0a", ""},
                 Case{"mailto:feedback@example.org", ""},
                 Case{"https://store.example/app?x=1", "not one of the links"},
                 Case{"mailto:someone@else.example?subject=x", "an address the settings"},
                 Case{"mailto:?subject=x", "an address the settings"},
                 Case{"file:///etc/passwd", "only http, https and mailto"},
                 Case{"javascript:alert(1)", "only http, https and mailto"},
                 Case{"https://store.example/app; rm -rf ~", "spaces or control"},
                 Case{"https://store.example/app\n", "spaces or control"}}) {
    const std::string why = policy.refusal(c.url);
    // An empty reason means the link opens; the other rows need only contain the words given.
    if (*c.refusal) {
      EXPECT_NE(why.find(c.refusal), std::string::npos) << c.url << " → " << why;
    } else {
      EXPECT_EQ(why, "") << c.url;
    }
  }
}
