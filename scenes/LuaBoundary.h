#pragma once

// The line between Lua and the C++ code that scripts call. A C++ exception
// must never cross Lua's frames: the Lua library we link swallows it inside
// lua_pcall and the abort would be lost. So an API function runs its body
// through Guard, which parks the exception in the protected call in progress
// and raises a plain Lua error instead; the host rethrows the parked
// exception once lua_pcall has returned.

#include <cstdint>
#include <exception>

struct lua_State;

namespace GameTools
{

class LuaBoundary
{
public:
    // Becomes the current call of this thread until destroyed; the previous
    // one is restored then, so calls may nest. The call may run
    // instructionBudget Lua instructions, counted in all its coroutines.
    explicit LuaBoundary(std::int64_t instructionBudget);
    ~LuaBoundary();

    LuaBoundary(const LuaBoundary&) = delete;
    LuaBoundary& operator=(const LuaBoundary&) = delete;

    static LuaBoundary* Current();

    // Runs body and returns its result. A C++ exception it throws is parked
    // in the current call, and a Lua error is raised after the catch block
    // has been left (a Lua error thrown from inside it would nest the two).
    template <typename Body>
    static decltype(auto) Guard(lua_State* state, Body&& body)
    {
        std::exception_ptr caught;
        try
        {
            return body();
        }
        catch (...)
        {
            caught = std::current_exception();
        }
        Raise(state, caught);
    }

    bool HasParked() const { return m_parked != nullptr; }
    // Throws the parked exception, if any, and forgets it.
    void RethrowParked();

    // Adds instructions run; true once the budget is spent, and from then on.
    bool CountInstructions(std::int64_t count)
    {
        m_instructions += count;
        return m_instructions > m_instructionBudget;
    }

private:
    // Parks caught in the current call and raises a Lua error; without a
    // current call there is no protected call to return to, so caught is
    // rethrown as it is.
    [[noreturn]] static void Raise(lua_State* state, std::exception_ptr caught);

    LuaBoundary* m_previous = nullptr;
    std::exception_ptr m_parked;
    std::int64_t m_instructionBudget = 0;
    std::int64_t m_instructions = 0;
};

} // namespace GameTools
