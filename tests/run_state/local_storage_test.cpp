// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "platform/prefs.h"
#include "run_state/local_storage.h"

namespace {
// Gives each test its own empty in-memory store and binds the preferences to it, so nothing
// carries over between tests and no saved settings are touched. The tests go through LocalStorage
// on one side and look at the raw store on the other. The store is declared before the binding
// because members are destroyed in reverse order, and the binding refers to the store.
struct Storage : ::testing::Test {
  std::unique_ptr<tr::PreferenceStore> store = tr::makeMemoryPreferenceStore();
  tr::Prefs::Binding binding{*store};
};
}  // namespace

TEST_F(Storage, AFreshInstallReadsZeroAndEmpty) {
  EXPECT_EQ(LocalStorage::getMode(), 0);
  EXPECT_EQ(LocalStorage::getLevelsTime(), "");
  EXPECT_EQ(LocalStorage::getdefaultConfig(), "");
  EXPECT_EQ(LocalStorage::isDay30EvetLogged(), 0);
  EXPECT_EQ(store->getInt("LevelNo"), 0);
  EXPECT_EQ(store->getInt("COINS"), 0);
}

TEST_F(Storage, EachAccessorReadsAndWritesItsOneKey) {
  struct IntCase {
    void (*set)(int);
    int (*get)();
    const char* key;
  };
  for (IntCase c :
       {IntCase{LocalStorage::setMode, LocalStorage::getMode, "Mode"},
        IntCase{LocalStorage::setD1EventLogged, LocalStorage::isDay1EvetLogged, "DAY1"},
        IntCase{LocalStorage::setD7EventLogged, LocalStorage::isDay7EvetLogged, "DAY7"},
        IntCase{LocalStorage::setD15EventLogged, LocalStorage::isDay15EvetLogged, "DAY15"},
        IntCase{LocalStorage::setD30EventLogged, LocalStorage::isDay30EvetLogged, "DAY30"}}) {
    // Writes through the accessor and reads the raw key, then the other way round. The second
    // value differs from the first, so a getter that remembered the last set value, or used
    // another key than its setter, would fail.
    c.set(2);
    EXPECT_EQ(store->getInt(c.key), 2) << c.key;
    store->setInt(c.key, 1);
    EXPECT_EQ(c.get(), 1) << c.key;
  }

  struct TextCase {
    void (*set)(const std::string&);
    std::string (*get)();
    const char* key;
  };
  for (TextCase c :
       {TextCase{LocalStorage::setDefaultConfig, LocalStorage::getdefaultConfig, "CONFIGVALUE"},
        TextCase{LocalStorage::setMountainProb, LocalStorage::getMountainProb, "MOUNTAIN"},
        TextCase{LocalStorage::setCityProb, LocalStorage::getCityProb, "CITY"},
        TextCase{LocalStorage::setCountryProb, LocalStorage::getCountryProb, "COUNTRY"},
        TextCase{LocalStorage::setStartDateTime, LocalStorage::getStartDateTime, "STARTDT"}}) {
    // The same two-way check as for the numbers, again with a different value each way.
    c.set("v1");
    EXPECT_EQ(store->getString(c.key), "v1") << c.key;
    store->setString(c.key, "v2");
    EXPECT_EQ(c.get(), "v2") << c.key;
  }

  // These two setters also hand back the text they were given, so they are checked apart from the
  // table above.
  EXPECT_EQ(LocalStorage::setLevelsTime("{\"levels\":[]}"), "{\"levels\":[]}");
  EXPECT_EQ(store->getString("TIMEVALUE"), "{\"levels\":[]}");
  EXPECT_EQ(LocalStorage::setLevelsScore("{}"), "{}");
  EXPECT_EQ(LocalStorage::getLevelsScore(), "{}");
}
