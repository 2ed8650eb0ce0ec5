// A save of many small files as one batch against the same files each
// replaced on its own (temporary file, flush, rename, folder flush). Both
// wait on the disk, so they are timed by the wall clock; compare the two
// lines of one run.

#include <cstdlib>
#include <filesystem>
#include <string>

#include <benchmark/benchmark.h>

#include "compat/win32/Unicode.h"
#include "engine/core/FileBinary.h"
#include "engine/core/FileManager.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Random.h"
#include "engine/core/SaveBatch.h"

using namespace ZephraEngine;

namespace
{

constexpr int kFiles = 300;
constexpr std::uint32_t kFileSize = 3 * 1024 + 77;

class SaveTree
{
public:
    SaveTree() : m_files(L"/", false)
    {
        // The journal is written through the file manager.
        FileManager::instance = &m_files;
        std::string pattern =
            (std::filesystem::temp_directory_path() / "qm-bench-save-XXXXXX").string();
        m_root = mkdtemp(pattern.data());
        std::filesystem::create_directories(m_root / "profiles");
        m_profiles = compat::Utf8ToWide((m_root / "profiles").string());
        SetRandomSeed(917);
        for (std::uint32_t i = 0; i < kFileSize; ++i)
            m_bytes.push_back(static_cast<char>(RandomBelow(256)));
    }
    ~SaveTree()
    {
        FileManager::instance = nullptr;
        std::filesystem::remove_all(m_root);
    }

    void WriteAll()
    {
        for (int i = 0; i < kFiles; ++i)
        {
            const std::wstring path =
                m_profiles + L"\\p\\f" + std::to_wstring(i % 7) + L"\\s" + std::to_wstring(i);
            CreateFolderChain(path);
            FileBinary stream(path, true, 0, 0);
            stream.Write(m_bytes.data(), kFileSize, 1);
            stream.Close();
        }
    }

    const std::wstring& Profiles() const { return m_profiles; }

private:
    FileManager m_files;
    std::filesystem::path m_root;
    std::wstring m_profiles;
    std::string m_bytes;
};

void BM_SaveFilesEachReplaced(benchmark::State& state)
{
    SaveTree tree;
    for (auto _ : state)
        tree.WriteAll();
    state.SetItemsProcessed(state.iterations() * kFiles);
}
BENCHMARK(BM_SaveFilesEachReplaced)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SaveFilesAsOneBatch(benchmark::State& state)
{
    SaveTree tree;
    for (auto _ : state)
    {
        SaveBatch batch(tree.Profiles(), L"p.upf");
        tree.WriteAll();
        batch.Commit();
    }
    state.SetItemsProcessed(state.iterations() * kFiles);
}
BENCHMARK(BM_SaveFilesAsOneBatch)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
