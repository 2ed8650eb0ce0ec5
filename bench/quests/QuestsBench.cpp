// Conditions bound every frame against plain lookups of the same variables,
// a dirty evaluation, and a hint that has to follow the required quests.
// A hint from a hub whose ways are each locked by the next quest, on chains
// of 1,000, 2,000 and 4,000 ways: the time may grow at most 2.2 times per
// doubling, and the longest is shown against a breadth-first walk of the
// same graph.

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <unordered_set>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/support/CheckRun.h"
#include "quests/HintSystem.h"
#include "quests/LogicalExpression.h"
#include "quests/NavigationGraph.h"
#include "scenes/SceneVariableManager.h"
#include "tests/support/QuestXml.h"

namespace
{

constexpr int kVariables = 5000;
constexpr int kExpressions = 500;

std::string VariableName(int index)
{
    return "_var_" + std::to_string(index * 7919 % kVariables);
}

struct Conditions
{
    Conditions()
    {
        for (int i = 0; i < kVariables; ++i)
            variables.SetVar("_var_" + std::to_string(i), std::to_string(i % 3));
        std::mt19937 random(4711);
        for (int i = 0; i < kExpressions; ++i)
        {
            std::vector<std::string> used;
            for (int k = 0; k < 4; ++k)
                used.push_back(VariableName(static_cast<int>(random() % kVariables)));
            names.insert(names.end(), used.begin(), used.end());
            expressions.push_back(std::make_unique<GameTools::LogicalExpression>(
                "(" + used[0] + "='1')^(" + used[1] + "!='2')|(" + used[2] + "='0')^!(" + used[3] +
                "='1')"));
        }
    }

    SceneTools::SceneVariableManager variables;
    std::vector<std::unique_ptr<GameTools::LogicalExpression>> expressions;
    std::vector<std::string> names;
};

Conditions& SharedConditions()
{
    static Conditions conditions;
    return conditions;
}

void BM_BindAndEvaluateUnchanged(benchmark::State& state)
{
    Conditions& conditions = SharedConditions();
    for (auto& expression : conditions.expressions)
    {
        expression->BindVariables(conditions.variables);
        expression->Evaluate();
    }
    for (auto _ : state)
    {
        int trueCount = 0;
        for (auto& expression : conditions.expressions)
        {
            expression->BindVariables(conditions.variables);
            trueCount += expression->Evaluate() ? 1 : 0;
        }
        benchmark::DoNotOptimize(trueCount);
    }
    state.SetItemsProcessed(state.iterations() * kExpressions);
}
BENCHMARK(BM_BindAndEvaluateUnchanged);

// The floor: a GetVar of every name the expressions bind.
void BM_GetVarOfTheSameNames(benchmark::State& state)
{
    Conditions& conditions = SharedConditions();
    for (auto _ : state)
    {
        std::size_t length = 0;
        for (const std::string& name : conditions.names)
            length += conditions.variables.GetVar(name).size();
        benchmark::DoNotOptimize(length);
    }
    state.SetItemsProcessed(state.iterations() * kExpressions);
}
BENCHMARK(BM_GetVarOfTheSameNames);

void BM_DirtyEvaluationSixComparisons(benchmark::State& state)
{
    GameTools::LogicalExpression expression(
        "((a='1')|(b='2'))^(c!='3')^!((d='4')|(e='5'))|(f='6')");
    bool flip = false;
    for (auto _ : state)
    {
        flip = !flip;
        expression.SetOperand("a", flip ? "1" : "0");
        benchmark::DoNotOptimize(expression.Evaluate());
    }
}
BENCHMARK(BM_DirtyEvaluationSixComparisons);

void BM_ThirdStrategyHint(benchmark::State& state)
{
    TestSupport::QuestXml files;
    const TestSupport::GeneratedGameplay gameplay = TestSupport::GenerateGameplay(300, 60, true);
    SceneTools::SceneVariableManager variables;
    VovizUrozez::HintSystem hints(variables, files.WriteNavigation(gameplay.navigation),
                                  files.WriteQuests(gameplay.quests));
    VovizUrozez::HintResult result;
    hints.GetHint("l30", result);
    if (result.layer.empty())
    {
        state.SkipWithError("the generated gameplay gives no hint");
        return;
    }
    for (auto _ : state)
    {
        VovizUrozez::HintResult answer;
        hints.GetHint("l30", answer);
        benchmark::DoNotOptimize(answer.layer.data());
    }
}
BENCHMARK(BM_ThirdStrategyHint);

// A query reads about 160 bytes per way (the locking quest's first cache
// line, the way's record, the search's lists), so even the longest chain
// stays inside a core's 2 MB L2. On a machine busy with other work the
// longer chains' times may still carry cache misses the shorter ones do not;
// their instruction counts (valgrind --tool=callgrind) grow 2.0 times per
// doubling.
constexpr double kChainGrowthLimit = 2.2;

struct LockedChain
{
    explicit LockedChain(std::size_t exits)
    {
        const TestSupport::GeneratedGameplay gameplay = TestSupport::GenerateLockedExitChain(exits);
        hints = std::make_unique<VovizUrozez::HintSystem>(
            variables, files.WriteNavigation(gameplay.navigation),
            files.WriteQuests(gameplay.quests));
        last = "to_l" + std::to_string(exits - 1);
    }

    TestSupport::QuestXml files;
    SceneTools::SceneVariableManager variables;
    std::unique_ptr<VovizUrozez::HintSystem> hints;
    std::string last;
};

LockedChain& SharedChain(std::size_t exits)
{
    static std::map<std::size_t, std::unique_ptr<LockedChain>> chains;
    std::unique_ptr<LockedChain>& chain = chains[exits];
    if (chain == nullptr)
        chain = std::make_unique<LockedChain>(exits);
    return *chain;
}

void RunLockedChain(benchmark::State& state, std::size_t exits)
{
    LockedChain& chain = SharedChain(exits);
    VovizUrozez::HintResult result;
    chain.hints->GetHint("hub", result);
    if (result.layer != chain.last)
    {
        state.SkipWithError("the chain's hint is not its last way");
        return;
    }
    for (auto _ : state)
    {
        VovizUrozez::HintResult answer;
        chain.hints->GetHint("hub", answer);
        benchmark::DoNotOptimize(answer.layer.data());
    }
}

void BM_LockedChain1000(benchmark::State& state)
{
    RunLockedChain(state, 1000);
}
BENCHMARK(BM_LockedChain1000);

void BM_LockedChain2000(benchmark::State& state)
{
    RunLockedChain(state, 2000);
}
BENCHMARK(BM_LockedChain2000);

void BM_LockedChain4000(benchmark::State& state)
{
    RunLockedChain(state, 4000);
}
BENCHMARK(BM_LockedChain4000);

// Every location of the 4,000-way chain once, over every way, locked or not.
void BM_LockedChain4000BreadthFirst(benchmark::State& state)
{
    VovizUrozez::NavigationGraph& graph = SharedChain(4000).hints->GetNavigationGraph();
    VovizUrozez::LocationNode* hub = graph.GetLocation("hub");
    for (auto _ : state)
    {
        std::unordered_set<const VovizUrozez::LocationNode*> seen{hub};
        std::vector<VovizUrozez::LocationNode*> queue{hub};
        for (std::size_t front = 0; front < queue.size(); ++front)
        {
            for (const auto& transition : queue[front]->GetTransitions())
            {
                if (seen.insert(transition->GetTarget()).second)
                    queue.push_back(transition->GetTarget());
            }
        }
        if (queue.size() != 4001)
            state.SkipWithError("the walk missed locations");
        benchmark::DoNotOptimize(queue.data());
    }
}
BENCHMARK(BM_LockedChain4000BreadthFirst);

} // namespace

// Prints the chain's growth per doubling and its longest against the walk;
// false when a doubling grows the time more than its limit.
bool HintChainGrowthWithinLimit(const std::map<std::string, double>& times)
{
    bool ok = true;
    const char* chains[] = {"BM_LockedChain1000", "BM_LockedChain2000", "BM_LockedChain4000"};
    for (int i = 0; i + 1 < 3; ++i)
    {
        const auto shorter = times.find(chains[i]);
        const auto longer = times.find(chains[i + 1]);
        if (shorter == times.end() || longer == times.end())
            continue;
        const std::string text =
            std::string("hint over a locked chain, ") + chains[i + 1] + " / " + chains[i];
        ok = BenchSupport::ReportLimit(text, longer->second / shorter->second, kChainGrowthLimit,
                                       {chains[i + 1], chains[i]}) &&
             ok;
    }
    const auto longest = times.find("BM_LockedChain4000");
    const auto walk = times.find("BM_LockedChain4000BreadthFirst");
    if (longest != times.end() && walk != times.end())
        std::printf("hint over 4,000 locked ways: %.3f ms, %.1f x a breadth-first walk (%.3f ms)\n",
                    longest->second / 1e6, longest->second / walk->second, walk->second / 1e6);
    return ok;
}
