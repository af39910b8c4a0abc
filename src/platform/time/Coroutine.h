// The coroutine names the routines use, from whichever header the standard library has: the
// C++20 <coroutine>, or <experimental/coroutine> of the older libc++ the web build compiles
// against (clang 14 accepts either for the same co_await code).
#pragma once

#if __has_include(<coroutine>)
#include <coroutine>
namespace iv::coro {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace iv::coro
#else
#include <experimental/coroutine>
namespace iv::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace iv::coro
#endif
