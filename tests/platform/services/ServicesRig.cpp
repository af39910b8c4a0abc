// File helper of the services tests.
#include "ServicesRig.h"

#include <fstream>

namespace iv::test {

void TempFolder::Write(const std::string& name, const std::string& text) const {
    std::ofstream out(path / name, std::ios::binary | std::ios::trunc);
    out << text;
}

}  // namespace iv::test
