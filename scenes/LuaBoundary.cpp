#include "scenes/LuaBoundary.h"

#include <lua.hpp>

namespace GameTools
{

namespace
{

thread_local LuaBoundary* t_current = nullptr;

} // namespace

LuaBoundary::LuaBoundary(std::int64_t instructionBudget)
    : m_previous(t_current), m_instructionBudget(instructionBudget)
{
    t_current = this;
}

LuaBoundary::~LuaBoundary()
{
    t_current = m_previous;
}

LuaBoundary* LuaBoundary::Current()
{
    return t_current;
}

void LuaBoundary::RethrowParked()
{
    if (m_parked == nullptr)
        return;
    std::exception_ptr parked = m_parked;
    m_parked = nullptr;
    std::rethrow_exception(parked);
}

void LuaBoundary::Raise(lua_State* state, std::exception_ptr caught)
{
    if (t_current == nullptr)
        std::rethrow_exception(caught);
    // A script may catch this error with pcall; the first parked exception
    // still comes out when the host's call returns.
    if (t_current->m_parked == nullptr)
        t_current->m_parked = caught;
    lua_pushliteral(state, "C++ exception in a script API function");
    lua_error(state);
    __builtin_unreachable();
}

} // namespace GameTools
