/*
 * Installs handlers for five fatal signals, builds a text crash report from the faulting context
 * and writes it as UTF-16LE to a path prepared at installation. The constructor fills one
 * heap-allocated GuardState (report path, fixed header lines, UTC offset, installing thread,
 * alternate stack), publishes it through g_state and then installs the handlers; the destructor
 * restores the previous ones. On the first crash the handler rereads /proc/self/maps into the
 * state's mapping table and uses it to guard every memory read while it formats the report
 * sections. It writes the file, and if the crash is on the installing thread it siglongjmps to the
 * sigsetjmp in Run, which returns false; any other crash ends the process with _exit(2).
 */
#include "compat/dbghelp/CrashGuard.h"

#include <atomic>
#include <cerrno>
#include <csetjmp>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/utsname.h>
#include <ucontext.h>
#include <unistd.h>

#include "compat/win32/FileSystem.h"
#include "compat/win32/Unicode.h"

// Everything the handler touches lives in one preallocated record; the
// handler uses only system calls, its own formatting and memory it has
// checked against the process's mappings.

namespace compat
{
namespace
{

// Slot i of GuardState::previous holds the handler that was installed for kSignals[i].
constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};
constexpr std::size_t kSignalCount = sizeof(kSignals) / sizeof(kSignals[0]);
// Capacity of the mapping table; AddMapping ignores lines beyond it.
constexpr std::size_t kMaxMappings = 4096;
// Shared storage for mapping paths; a path that does not fit leaves its mapping counted but
// anonymous.
constexpr std::size_t kPathPoolSize = 256 * 1024;
// Read chunk for /proc/self/maps; a single line longer than this is discarded.
constexpr std::size_t kMapsBufferSize = 64 * 1024;
// Report bytes including the terminator; Append drops anything beyond kReportSize - 1 characters.
constexpr std::size_t kReportSize = 16000;
// Upper bound on call-stack entries, counting the entry for the faulting instruction.
constexpr int kMaxStackEntries = 20;
constexpr std::size_t kAltStackSize = 256 * 1024;

// One line of /proc/self/maps as a half-open range [start, end) with its read and execute bits.
struct Mapping
{
    std::uintptr_t start = 0;
    std::uintptr_t end = 0;
    bool readable = false;
    bool executable = false;
    // Offset into the path pool, or -1 for an anonymous mapping.
    std::int32_t path = -1;
};

// The arrays are members, so a single new in the constructor allocates all the buffers the report
// needs.
struct GuardState
{
    std::string reportPath;
    std::string fixedLines;
    long utcOffsetSeconds = 0;
    // Kernel thread id of the installing thread; only a crash on this thread jumps back into Run.
    pid_t thread = 0;

    // Filled by the sigsetjmp in Run and used by the handler's siglongjmp.
    sigjmp_buf jump;
    // Counts handler entries; fetch_add gives 0 to exactly one of them, and that entry writes the
    // report.
    std::atomic<int> crashes{0};
    struct sigaction previous[kSignalCount];
    stack_t previousStack{};
    std::unique_ptr<char[]> altStack;

    Mapping mappings[kMaxMappings];
    std::size_t mappingCount = 0;
    char pathPool[kPathPoolSize];
    std::size_t pathPoolUsed = 0;
    char mapsBuffer[kMapsBufferSize];
    char report[kReportSize];
    std::size_t reportLength = 0;
    // One UTF-8 byte yields at most one UTF-16 unit and a four-byte sequence yields two, so twice
    // the report size always suffices.
    unsigned char utf16[kReportSize * 2];
};

// The installed guard's state; the handler exits at once when this is null.
GuardState* g_state = nullptr;

pid_t CurrentThread()
{
    return static_cast<pid_t>(syscall(SYS_gettid));
}

// Bounded appends: text beyond the buffer is dropped.
void Append(GuardState& state, const char* text)
{
    // Stops one byte short of the end so the terminator written below always fits.
    while (*text != 0 && state.reportLength + 1 < kReportSize)
        state.report[state.reportLength++] = *text++;
    state.report[state.reportLength] = 0;
}

// Writes exactly digits digits, dropping higher bits; for example 0x1A with 4 digits gives "001A".
// digits must not exceed 16 because text holds 17 bytes.
void AppendHex(GuardState& state, std::uint64_t value, int digits)
{
    char text[17];
    for (int i = digits - 1; i >= 0; --i)
    {
        text[i] = "0123456789ABCDEF"[value & 0xF];
        value >>= 4;
    }
    text[digits] = 0;
    Append(state, text);
}

// Hexadecimal without leading zeros, as "%X".
void AppendHexShort(GuardState& state, std::uint64_t value)
{
    // Counts the nibbles up to the highest nonzero one; 0x1A0 gives 3 digits and 0 gives "0".
    int digits = 1;
    for (std::uint64_t rest = value >> 4; rest != 0; rest >>= 4)
        ++digits;
    AppendHex(state, value, digits);
}

void AppendDecimal(GuardState& state, long long value, int minimumDigits = 1)
{
    char text[24];
    int length = 0;
    const bool negative = value < 0;
    // Negates in unsigned arithmetic, so the most negative long long has no overflow.
    unsigned long long magnitude = negative ? 0ull - static_cast<unsigned long long>(value)
                                            : static_cast<unsigned long long>(value);
    do
    {
        text[length++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0 || length < minimumDigits);
    if (negative)
        text[length++] = '-';
    char ordered[24];
    for (int i = 0; i < length; ++i)
        ordered[i] = text[length - 1 - i];
    ordered[length] = 0;
    Append(state, ordered);
}

// Stops at the first non-hex character and leaves cursor there; an empty field gives 0, and no
// overflow is checked.
std::uintptr_t ParseHex(const char*& cursor, const char* end)
{
    std::uintptr_t value = 0;
    while (cursor < end)
    {
        const char c = *cursor;
        int digit = -1;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        if (digit < 0)
            break;
        value = value * 16 + static_cast<std::uintptr_t>(digit);
        ++cursor;
    }
    return value;
}

// Moves past one space-separated field and the spaces after it.
void SkipField(const char*& cursor, const char* end)
{
    while (cursor < end && *cursor != ' ')
        ++cursor;
    while (cursor < end && *cursor == ' ')
        ++cursor;
}

// One line of /proc/self/maps: "start-end perms offset dev inode   path".
void AddMapping(GuardState& state, const char* line, const char* end)
{
    if (state.mappingCount == kMaxMappings)
        return;
    Mapping& mapping = state.mappings[state.mappingCount];
    const char* cursor = line;
    mapping.start = ParseHex(cursor, end);
    // A bad start returns without incrementing mappingCount, so the next line reuses this slot.
    if (cursor == end || *cursor != '-')
        return;
    ++cursor;
    mapping.end = ParseHex(cursor, end);
    // Makes sure the separating space and the four permission letters lie before end, so cursor[0]
    // to cursor[3] can be read.
    if (cursor + 4 >= end)
        return;
    ++cursor;
    mapping.readable = cursor[0] == 'r';
    // The permission column reads like "r-xp": index 0 is read and index 2 is execute.
    mapping.executable = cursor[2] == 'x';
    mapping.path = -1;
    // Skips permissions, offset, device and inode, which leaves cursor at the path column.
    for (int field = 0; field < 4 && cursor < end; ++field)
        SkipField(cursor, end);
    // Only absolute paths are stored; bracketed pseudo-names and empty columns leave the mapping
    // anonymous.
    if (cursor < end && *cursor == '/')
    {
        const std::size_t length = static_cast<std::size_t>(end - cursor);
        if (state.pathPoolUsed + length + 1 <= kPathPoolSize)
        {
            std::memcpy(state.pathPool + state.pathPoolUsed, cursor, length);
            state.pathPool[state.pathPoolUsed + length] = 0;
            mapping.path = static_cast<std::int32_t>(state.pathPoolUsed);
            state.pathPoolUsed += length + 1;
        }
    }
    ++state.mappingCount;
}

// Reads the mappings in chunks into the table; lines split by a chunk end
// are carried over.
void ReadMappings(GuardState& state)
{
    // The table is rebuilt on every call, so it describes the mappings as they are at the time of
    // the crash.
    state.mappingCount = 0;
    state.pathPoolUsed = 0;
    const int fd = open("/proc/self/maps", O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return;
    std::size_t held = 0;
    for (;;)
    {
        // New data goes after any partial line carried over from the previous chunk.
        const ssize_t got = read(fd, state.mapsBuffer + held, kMapsBufferSize - held);
        if (got <= 0)
            break;
        held += static_cast<std::size_t>(got);
        std::size_t lineStart = 0;
        for (std::size_t i = 0; i < held; ++i)
        {
            if (state.mapsBuffer[i] == '\n')
            {
                // The line passed on excludes its '\n'.
                AddMapping(state, state.mapsBuffer + lineStart, state.mapsBuffer + i);
                lineStart = i + 1;
            }
        }
        // A full buffer with no newline would leave no room for the next read, so the whole buffer
        // is emptied.
        if (lineStart == 0 && held == kMapsBufferSize)
            held = 0; // a line longer than the buffer: dropped
        else
        {
            // Moves the unfinished last line to the front; text after the final newline at end of
            // file is never parsed.
            std::memmove(state.mapsBuffer, state.mapsBuffer + lineStart, held - lineStart);
            held -= lineStart;
        }
    }
    close(fd);
}

// Linear search that returns the first mapping whose half-open range holds address.
const Mapping* FindMapping(const GuardState& state, std::uintptr_t address)
{
    for (std::size_t i = 0; i < state.mappingCount; ++i)
    {
        if (address >= state.mappings[i].start && address < state.mappings[i].end)
            return &state.mappings[i];
    }
    return nullptr;
}

// Follows a range across adjacent readable mappings. With mapping [0x1000,0x2000), address 0x1FFC
// and count 8, four bytes are available, so it goes on to 0x2000 with 4 bytes left, which needs a
// further mapping. A count of 0 is always readable.
bool IsReadable(const GuardState& state, std::uintptr_t address, std::size_t count)
{
    while (count > 0)
    {
        const Mapping* mapping = FindMapping(state, address);
        if (mapping == nullptr || !mapping->readable)
            return false;
        const std::uintptr_t available = mapping->end - address;
        if (available >= count)
            return true;
        address += available;
        count -= available;
    }
    return true;
}

bool IsCode(const GuardState& state, std::uintptr_t address)
{
    const Mapping* mapping = FindMapping(state, address);
    return mapping != nullptr && mapping->executable;
}

// The module (file) holding address: its path and its lowest mapping.
const char* FindModule(const GuardState& state, std::uintptr_t address, std::uintptr_t& base)
{
    // The base is the lowest start among all mappings with the same path string, which is where
    // the file's first mapping begins.
    const Mapping* mapping = FindMapping(state, address);
    if (mapping == nullptr || mapping->path < 0)
        return nullptr;
    const char* path = state.pathPool + mapping->path;
    base = mapping->start;
    for (std::size_t i = 0; i < state.mappingCount; ++i)
    {
        const Mapping& other = state.mappings[i];
        if (other.path >= 0 && other.start < base &&
            std::strcmp(state.pathPool + other.path, path) == 0)
            base = other.start;
    }
    return path;
}

// Checked memory reads, outside the sanitizers' view: the addresses were
// tested against the mappings, not against their shadow memory.
__attribute__((no_sanitize("address", "undefined"))) std::uint64_t ReadWord(std::uintptr_t address)
{
    std::uint64_t value = 0;
    const auto* bytes = reinterpret_cast<const volatile unsigned char*>(address);
    for (int i = 0; i < 8; ++i)
        value |= static_cast<std::uint64_t>(bytes[i]) << (8 * i);
    return value;
}

__attribute__((no_sanitize("address", "undefined"))) unsigned char ReadByte(std::uintptr_t address)
{
    return *reinterpret_cast<const volatile unsigned char*>(address);
}

// Days since 1970-01-01 to a civil date (proleptic Gregorian).
void CivilFromDays(long long days, int& year, int& month, int& day)
{
    // Shifting by 719468 days moves the epoch to 0000-03-01, so a leap day is the last day of its
    // year. An era is 400 years of 146097 days. Tracing days = 0: era 4, dayOfEra 135080,
    // yearOfEra 369, dayOfYear 306, monthIndex 10, which gives 1970-01-01.
    days += 719468;
    // Rounds down for negative day counts.
    const long long era = (days >= 0 ? days : days - 146096) / 146097;
    const long long dayOfEra = days - era * 146097;
    const long long yearOfEra =
        (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const long long dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const long long monthIndex = (5 * dayOfYear + 2) / 153;
    day = static_cast<int>(dayOfYear - (153 * monthIndex + 2) / 5 + 1);
    month = static_cast<int>(monthIndex < 10 ? monthIndex + 3 : monthIndex - 9);
    year = static_cast<int>(yearOfEra + era * 400 + (month <= 2 ? 1 : 0));
}

void AppendModuleDate(GuardState& state, const char* path)
{
    struct stat info
    {
    };
    if (stat(path, &info) != 0)
        return;
    // Applies the offset captured at installation, not the offset that was in force at the file's
    // modification time.
    const long long local = static_cast<long long>(info.st_mtime) + state.utcOffsetSeconds;
    // Floor division: local = -1 gives day -1, which is 1969-12-31.
    const long long days = local >= 0 ? local / 86400 : (local - 86399) / 86400;
    int year = 0;
    int month = 0;
    int day = 0;
    CivilFromDays(days, year, month, day);
    // Printed as MM/DD/YYYY.
    Append(state, "\r\nDate Modified:  ");
    AppendDecimal(state, month, 2);
    Append(state, "/");
    AppendDecimal(state, day, 2);
    Append(state, "/");
    AppendDecimal(state, year);
}

struct RegisterName
{
    const char* name;
    int index;
};

void AppendRegisters(GuardState& state, const ucontext_t& context)
{
    // x86-64 general registers from the signal context, printed four to a row.
    const greg_t* registers = context.uc_mcontext.gregs;
    static constexpr RegisterName kRows[][4] = {
        {{"RAX", REG_RAX}, {"RBX", REG_RBX}, {"RCX", REG_RCX}, {"RDX", REG_RDX}},
        {{"RSI", REG_RSI}, {"RDI", REG_RDI}, {"RSP", REG_RSP}, {"RBP", REG_RBP}},
        {{"R8", REG_R8}, {"R9", REG_R9}, {"R10", REG_R10}, {"R11", REG_R11}},
        {{"R12", REG_R12}, {"R13", REG_R13}, {"R14", REG_R14}, {"R15", REG_R15}},
    };
    Append(state, "\r\nRegisters:");
    for (const auto& row : kRows)
    {
        Append(state, "\r\n");
        for (int i = 0; i < 4; ++i)
        {
            if (i > 0)
                Append(state, "  ");
            Append(state, row[i].name);
            Append(state, ": ");
            AppendHex(state, static_cast<std::uint64_t>(registers[row[i].index]), 16);
        }
    }
    Append(state, "\r\nRIP: ");
    AppendHex(state, static_cast<std::uint64_t>(registers[REG_RIP]), 16);
    Append(state, "  EFlags: ");
    AppendHex(state, static_cast<std::uint64_t>(registers[REG_EFL]), 8);
}

// Starts a module header line only when the base differs from the previous entry's, then prints
// the entry's offset within that module. An address outside any file-backed mapping is printed raw
// and leaves lastBase unchanged.
void AppendStackEntry(GuardState& state, std::uintptr_t address, std::uintptr_t frame, bool first,
                      std::uintptr_t& lastBase)
{
    std::uintptr_t base = 0;
    const char* module = FindModule(state, address, base);
    if (module == nullptr)
    {
        Append(state, "\r\n");
        AppendHex(state, address, 16);
        return;
    }
    if (base != lastBase)
    {
        Append(state, "\r\n");
        AppendHex(state, base, 16);
        Append(state, "  ");
        Append(state, module);
        lastBase = base;
    }
    Append(state, "\r\n  +");
    // Eight hex digits, so only the low 32 bits of the offset appear.
    AppendHex(state, address - base, 8);
    if (first)
    {
        Append(state, "  Exception Offset");
        return;
    }
    // The five stack words after the return address.
    if (frame != 0 && IsReadable(state, frame + 16, 40))
    {
        Append(state, "  (");
        for (int i = 0; i < 5; ++i)
        {
            if (i > 0)
                Append(state, ", ");
            AppendHexShort(state, ReadWord(frame + 16 + 8 * static_cast<std::uintptr_t>(i)));
        }
        Append(state, ")");
    }
}

void AppendCallStack(GuardState& state, const ucontext_t& context)
{
    Append(state, "\r\nCall Stack:");
    const greg_t* registers = context.uc_mcontext.gregs;
    // Walks the saved-RBP chain, starting from the registers at the time of the fault.
    std::uintptr_t address = static_cast<std::uintptr_t>(registers[REG_RIP]);
    std::uintptr_t frame = static_cast<std::uintptr_t>(registers[REG_RBP]);
    std::uintptr_t lastBase = 0;
    AppendStackEntry(state, address, 0, true, lastBase);
    int entries = 1;
    // A call through a bad pointer faults before the callee set up a frame:
    // its return address is still on top of the stack.
    if (!IsCode(state, address))
    {
        const std::uintptr_t top = static_cast<std::uintptr_t>(registers[REG_RSP]);
        if (IsReadable(state, top, 8) && IsCode(state, ReadWord(top)))
        {
            AppendStackEntry(state, ReadWord(top), 0, false, lastBase);
            ++entries;
        }
    }
    // Each frame must be nonzero, 8-byte aligned and have 16 readable bytes for the saved RBP and
    // the return address.
    while (entries < kMaxStackEntries && frame != 0 && (frame & 7) == 0 &&
           IsReadable(state, frame, 16))
    {
        const std::uintptr_t returnAddress = ReadWord(frame + 8);
        // A return address outside executable mappings ends the walk.
        if (!IsCode(state, returnAddress))
            break;
        AppendStackEntry(state, returnAddress, frame, false, lastBase);
        ++entries;
        const std::uintptr_t next = ReadWord(frame);
        // The stack grows down: a caller's frame lies above its callee's.
        if (next <= frame)
            break;
        frame = next;
    }
}

// Prints one line per distinct path, in maps order, at its lowest base; the inner loop skips a
// path already seen at an earlier index.
void AppendModules(GuardState& state)
{
    Append(state, "\r\nModules:");
    for (std::size_t i = 0; i < state.mappingCount; ++i)
    {
        const Mapping& mapping = state.mappings[i];
        if (mapping.path < 0)
            continue;
        const char* path = state.pathPool + mapping.path;
        bool seen = false;
        for (std::size_t j = 0; j < i && !seen; ++j)
            seen = state.mappings[j].path >= 0 &&
                   std::strcmp(state.pathPool + state.mappings[j].path, path) == 0;
        if (seen)
            continue;
        std::uintptr_t base = 0;
        FindModule(state, mapping.start, base);
        Append(state, "\r\n");
        AppendHex(state, base, 16);
        Append(state, "  ");
        Append(state, path);
    }
}

void BuildReport(GuardState& state, int signal, const siginfo_t* info, const ucontext_t* context)
{
    state.reportLength = 0;
    state.report[0] = 0;
    Append(state, state.fixedLines.c_str());
    // The mapping table must be rebuilt before any lookup below.
    ReadMappings(state);

    const std::uintptr_t address =
        context != nullptr ? static_cast<std::uintptr_t>(context->uc_mcontext.gregs[REG_RIP]) : 0;
    std::uintptr_t base = 0;
    const char* module = FindModule(state, address, base);
    if (module != nullptr)
    {
        Append(state, "\r\nModule:  ");
        Append(state, module);
        AppendModuleDate(state, module);
    }
    else
    {
        Append(state, "\r\nException Addr:  ");
        AppendHex(state, address, 16);
    }
    const std::uint32_t code = CrashCodeOfSignal(signal);
    Append(state, "\r\nException Code:  ");
    AppendHex(state, code, 8);
    // Read/Write Address appears only for the access-violation code, that is SIGSEGV or SIGBUS.
    if (code == 0xC0000005u && info != nullptr && context != nullptr)
    {
        // Bit 1 of the page-fault error code: the access was a write.
        const bool write = (context->uc_mcontext.gregs[REG_ERR] & 2) != 0;
        Append(state, write ? "\r\nWrite Address:  " : "\r\nRead Address:  ");
        AppendHex(state, reinterpret_cast<std::uintptr_t>(info->si_addr), 16);
    }
    Append(state, "\r\nSignal:  ");
    AppendDecimal(state, signal);
    Append(state, ", code ");
    AppendDecimal(state, info != nullptr ? info->si_code : 0);
    Append(state, "\r\nInstruction:");
    for (std::uintptr_t i = 0; i < 16; ++i)
    {
        if (IsReadable(state, address + i, 1))
        {
            Append(state, " ");
            AppendHex(state, ReadByte(address + i), 2);
        }
        else
            Append(state, " ??");
    }
    if (context != nullptr)
    {
        AppendRegisters(state, *context);
        AppendCallStack(state, *context);
    }
    AppendModules(state);
}

// UTF-8 to UTF-16LE, dropping bytes that are not valid UTF-8, then written
// over the report file. The first carriage return is left out, so the text
// begins with a line feed.
void WriteReport(GuardState& state)
{
    // Stops while fewer than 4 bytes remain, leaving room for a surrogate pair.
    std::size_t out = 0;
    // The fixed lines begin with "\r\n", so this drops the leading '\r'.
    std::size_t in = state.report[0] == '\r' ? 1 : 0;
    while (in < state.reportLength && out + 4 <= sizeof(state.utf16))
    {
        char32_t character = 0;
        const int used = DecodeUtf8(state.report + in, state.reportLength - in, character);
        if (used < 0)
        {
            ++in;
            continue;
        }
        in += static_cast<std::size_t>(used);
        auto put = [&](char16_t unit)
        {
            state.utf16[out++] = static_cast<unsigned char>(unit & 0xFF);
            state.utf16[out++] = static_cast<unsigned char>(unit >> 8);
        };
        if (character >= 0x10000)
        {
            // Example: U+1F600 becomes 0xF600 after the subtraction, giving the units 0xD83D and
            // 0xDE00.
            character -= 0x10000;
            put(static_cast<char16_t>(0xD800 + (character >> 10)));
            put(static_cast<char16_t>(0xDC00 + (character & 0x3FF)));
        }
        else
            put(static_cast<char16_t>(character));
    }
    // Truncates any earlier report; the folders were created at installation.
    const int fd = open(state.reportPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return;
    std::size_t written = 0;
    while (written < out)
    {
        const ssize_t result = write(fd, state.utf16 + written, out - written);
        // Retries after EINTR; any other failure, or a zero-byte write, stops and leaves a partial
        // file.
        if (result < 0 && errno == EINTR)
            continue;
        if (result <= 0)
            break;
        written += static_cast<std::size_t>(result);
    }
    close(fd);
}

void Handler(int signal, siginfo_t* info, void* contextPointer)
{
    GuardState* state = g_state;
    if (state == nullptr)
        _exit(2);
    // Any entry after the first, on any thread, skips the report and goes straight to _exit(2).
    const int order = state->crashes.fetch_add(1);
    if (order == 0)
    {
        // errno is saved because building and writing the report call open, read, write and stat.
        const int savedErrno = errno;
        BuildReport(*state, signal, info, static_cast<const ucontext_t*>(contextPointer));
        WriteReport(*state);
        errno = savedErrno;
        // The jump is valid only into Run on the installing thread. Run's sigsetjmp saved the
        // signal mask, so the jump also unblocks the signal that the handler was running under.
        if (CurrentThread() == state->thread)
            siglongjmp(state->jump, 1);
    }
    _exit(2);
}

// Built at installation; the executable path is cut to 4096 bytes.
std::string BuildFixedLines(const CrashReportSettings& settings)
{
    std::string lines;
    utsname system{};
    if (uname(&system) == 0)
        lines += std::string("\r\nLinux:  ") + system.release + " " + system.machine;
    lines += "\r\nProcess:  " + WideToUtf8(ExecutablePath()).substr(0, 4096);
    lines += "\r\nGame Version: " + std::to_string(settings.gameVersion) +
             "\tDistributor: " + settings.distributor;
    return lines;
}

// tm_gmtoff is the local offset east of UTC, in seconds.
long UtcOffsetNow()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local.tm_gmtoff;
}

} // namespace

std::uint32_t CrashCodeOfSignal(int signal)
{
    switch (signal)
    {
    case SIGSEGV:
    case SIGBUS:
        return 0xC0000005u;
    case SIGILL:
        return 0xC000001Du;
    case SIGFPE:
        return 0xC0000094u;
    case SIGABRT:
        return 0xC0000409u;
    default:
        // Any other signal gets 0xE0000000 combined with its number; signal 15 gives 0xE000000F.
        return 0xE0000000u | static_cast<std::uint32_t>(signal);
    }
}

CrashGuard::CrashGuard(const CrashReportSettings& settings)
{
    auto* state = new GuardState;
    state->reportPath = NativePath(settings.reportPath);
    // The folder chain of the report, made now: the handler only opens.
    for (std::size_t slash = state->reportPath.find('/', 1); slash != std::string::npos;
         slash = state->reportPath.find('/', slash + 1))
        mkdir(state->reportPath.substr(0, slash).c_str(), 0755);
    state->fixedLines = BuildFixedLines(settings);
    state->utcOffsetSeconds = UtcOffsetNow();
    state->thread = CurrentThread();
    state->altStack = std::make_unique<char[]>(kAltStackSize);

    stack_t stack{};
    stack.ss_sp = state->altStack.get();
    stack.ss_size = kAltStackSize;
    // sigaltstack applies to the calling thread, so only the installing thread gets the alternate
    // stack.
    sigaltstack(&stack, &state->previousStack);

    // Published before the handlers are installed, so they never see a null state once
    // installation has finished.
    g_state = state;
    struct sigaction action
    {
    };
    action.sa_sigaction = Handler;
    // SA_ONSTACK lets the handler run even after a stack overflow; SA_SIGINFO supplies the fault
    // address and context.
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (std::size_t i = 0; i < kSignalCount; ++i)
        sigaction(kSignals[i], &action, &state->previous[i]);
}

CrashGuard::~CrashGuard()
{
    GuardState* state = g_state;
    // Handlers and the stack are restored before the state is cleared and freed.
    for (std::size_t i = 0; i < kSignalCount; ++i)
        sigaction(kSignals[i], &state->previous[i], nullptr);
    sigaltstack(&state->previousStack, nullptr);
    g_state = nullptr;
    delete state;
}

bool CrashGuard::Run(const std::function<void()>& body)
{
    // A nonzero return means the handler jumped back here after writing the report.
    if (sigsetjmp(g_state->jump, 1) != 0)
        return false;
    body();
    return true;
}

bool CrashGuard::HasCrashed() const
{
    // Counts every handler entry, including those that went on to exit.
    return g_state->crashes.load() > 0;
}

} // namespace compat
