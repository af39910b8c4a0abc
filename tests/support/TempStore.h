// A key-value store in its own temporary folder, for tests that save and load:
//
//   TempStore s;
//   s->SetInt("PlayerScore", 300);
//   s.Reopen();                       // as if the game were restarted
//   EXPECT_EQ(s->GetInt("PlayerScore"), 300);
#pragma once

#include <memory>
#include <string>

#include "platform/storage/KeyValueStore.h"
#include "support/TempDir.h"

namespace iv::test {

class TempStore {
public:
    TempStore() { Reopen(); }

    KeyValueStore& store() { return *current; }
    KeyValueStore* operator->() { return current.get(); }
    // Closes the store and opens the same file again.
    void Reopen() {
        current.reset();
        current = std::make_unique<KeyValueStore>(Path());
    }
    // Closes the store, e.g. to damage the file before the next Reopen().
    void Close() { current.reset(); }
    std::string Path() const { return dir.File("store.db"); }
    const TempDir& folder() const { return dir; }

private:
    TempDir dir;
    std::unique_ptr<KeyValueStore> current;
};

}  // namespace iv::test
