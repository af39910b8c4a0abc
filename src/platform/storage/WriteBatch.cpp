// A set of key-value writes that the store applies all together or not at all.
#include "platform/storage/WriteBatch.h"

namespace iv {

WriteBatch& WriteBatch::SetInt(const std::string& key, int value) {
    ops.push_back(Op{Op::Kind::Int, key, value, 0, {}});
    return *this;
}

WriteBatch& WriteBatch::SetFloat(const std::string& key, float value) {
    ops.push_back(Op{Op::Kind::Float, key, 0, static_cast<double>(value), {}});
    return *this;
}

WriteBatch& WriteBatch::SetString(const std::string& key, const std::string& value) {
    ops.push_back(Op{Op::Kind::String, key, 0, 0, value});
    return *this;
}

WriteBatch& WriteBatch::DeleteKey(const std::string& key) {
    ops.push_back(Op{Op::Kind::Delete, key, 0, 0, {}});
    return *this;
}

}  // namespace iv
