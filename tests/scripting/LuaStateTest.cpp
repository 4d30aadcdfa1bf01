#include "scripting/LuaState.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/Log.h"

namespace {

using scripting::FromScript;
using scripting::OverrideSlot;

// A class with slots, following the same call convention as the game's slotted classes.
class Counter {
  public:
    Counter() {
        value = 1;
        if (_c__Hotfix0_ctor) _c__Hotfix0_ctor(this);
    }
    explicit Counter(int start) {
        value = start;
        if (_c__Hotfix1_ctor) _c__Hotfix1_ctor(this, start);
    }
    int Add(int n) {
        if (__Hotfix0_Add) return FromScript<int>(__Hotfix0_Add(this, n));
        value += n;
        return value;
    }
    void Set(int v) {
        if (__Hotfix0_Set) {
            __Hotfix0_Set(this, v);
            return;
        }
        value = v;
    }
    void Set(int rows, int columns) {
        if (__Hotfix1_Set) {
            __Hotfix1_Set(this, rows, columns);
            return;
        }
        value = rows * columns;
    }
    int Fragile(int how) {
        if (how == 1)
            throw std::runtime_error("fragile broke, and says so at a length that needs memory of its own");
        if (how == 2) throw 42;
        return how;
    }

    int value = 0;
    std::vector<int> history;
    static Counter* current;

    static OverrideSlot _c__Hotfix0_ctor;
    static OverrideSlot _c__Hotfix1_ctor;
    static OverrideSlot __Hotfix0_Add;
    static OverrideSlot __Hotfix0_Set;
    static OverrideSlot __Hotfix1_Set;
};
Counter* Counter::current = nullptr;
OverrideSlot Counter::_c__Hotfix0_ctor{"Counter", "_c__Hotfix0_ctor"};
OverrideSlot Counter::_c__Hotfix1_ctor{"Counter", "_c__Hotfix1_ctor"};
OverrideSlot Counter::__Hotfix0_Add{"Counter", "__Hotfix0_Add"};
OverrideSlot Counter::__Hotfix0_Set{"Counter", "__Hotfix0_Set"};
OverrideSlot Counter::__Hotfix1_Set{"Counter", "__Hotfix1_Set"};

struct Other {
    int value = 7;
    static Other* current;
};
Other* Other::current = nullptr;

// A heap object that ends its life when deleted, as engine objects do.
struct Piece {
    ~Piece() { life_->End(); }
    const std::shared_ptr<engine::ObjectLife>& life() const { return life_; }
    int Row() const { return row; }
    bool Touches(Piece* other) const { return other && other->row == row; }
    Piece* Partner() const { return partner; }

    int row = 3;
    std::string label = "a label too long to sit in the string object itself";
    Piece* partner = nullptr;
    std::shared_ptr<engine::ObjectLife> life_ = std::make_shared<engine::ObjectLife>();
    static Piece* current;
};
Piece* Piece::current = nullptr;

std::shared_ptr<scripting::Bindings> CounterBindings() {
    auto bindings = std::make_shared<scripting::Bindings>();
    bindings->Class<Counter>("Counter")
        .Method("Add", &Counter::Add, Counter::__Hotfix0_Add)
        .Method<void(int)>("Set", &Counter::Set, Counter::__Hotfix0_Set)
        .Method<void(int, int)>("Set", &Counter::Set, Counter::__Hotfix1_Set)
        .Field("value", &Counter::value)
        .Field("history", &Counter::history)
        .Method("Fragile", &Counter::Fragile)
        .StaticField("current", &Counter::current)
        .Constant("Limit", 99);
    bindings->Class<Other>("Other").Field("value", &Other::value).StaticField("current", &Other::current);
    bindings->Class<Piece>("Piece")
        .Field("row", &Piece::row)
        .Method("Row", &Piece::Row)
        .Method("Touches", &Piece::Touches)
        .Method("Partner", &Piece::Partner)
        .Field("label", &Piece::label)
        .StaticField("current", &Piece::current);
    return bindings;
}

class LuaStateTest : public testing::Test {
  protected:
    LuaStateTest() {
        engine::Log::SetPrinting(false);
        Counter::current = &counter;
        Other::current = &other;
    }
    ~LuaStateTest() override {
        for (OverrideSlot* slot : OverrideSlot::All()) slot->Clear();
        engine::Log::SetPrinting(true);
    }
    std::shared_ptr<scripting::LuaState> NewState(int budget = scripting::LuaState::kDefaultInstructionBudget,
                                                  size_t memoryCap = scripting::LuaState::kDefaultMemoryCap) {
        return scripting::LuaState::Create(CounterBindings(), budget, memoryCap);
    }

    engine::LogCapture log;
    Counter counter;
    Other other;
};

TEST_F(LuaStateTest, OverrideReceivesTheObjectAndArgumentsAndItsResultIsReturned) {
    auto lua = NewState();
    ASSERT_TRUE(
        lua->Run("hotfix(Counter, 'Add', function(self, n) return self.value * 100 + n end)", "chunk"));
    EXPECT_EQ(counter.Add(5), 105);
    EXPECT_EQ(counter.value, 1) << "the body does not run when the slot holds a function";
}

TEST_F(LuaStateTest, BaseRunsTheOriginalBodyOnceWithoutRecursing) {
    auto lua = NewState();
    ASSERT_TRUE(lua->Run("hotfix(Counter, 'Add', function(self, n) return base(self):Add(n * 2) + 1000 end)",
                         "chunk"));
    EXPECT_EQ(counter.Add(5), 1011);
    EXPECT_EQ(counter.Add(1), 1013) << "the next call goes through the override again";
    EXPECT_EQ(counter.value, 13);
    EXPECT_FALSE(log.Contains(engine::LogLevel::Error, "script"));
}

TEST_F(LuaStateTest, OverloadsShareOneFunctionAndEachPassesItsOwnArguments) {
    auto lua = NewState();
    ASSERT_TRUE(lua->Run(
        "hotfix(Counter, 'Set', function(self, ...) self.history = {select('#', ...), ...} end)", "chunk"));
    counter.Set(7);
    EXPECT_EQ(counter.history, (std::vector<int>{1, 7}));
    counter.Set(2, 3);
    EXPECT_EQ(counter.history, (std::vector<int>{2, 2, 3}));
    EXPECT_EQ(counter.value, 1);

    // From a script, the arguments pick the overload; base() reaches each body.
    ASSERT_TRUE(lua->Run("base(Counter.current):Set(4, 5)", "chunk"));
    EXPECT_EQ(counter.value, 20);
    ASSERT_TRUE(lua->Run("base(Counter.current):Set(6)", "chunk"));
    EXPECT_EQ(counter.value, 6);
}

TEST_F(LuaStateTest, ConstructorOverrideRunsAfterTheBodyWithTheConstructorArguments) {
    auto lua = NewState();
    ASSERT_TRUE(
        lua->Run("hotfix(Counter, 'ctor', function(self, start)"
                 "  self.history = {self.value, start or -1}; self.value = 0 end)",
                 "chunk"));
    Counter plain;
    EXPECT_EQ(plain.history, (std::vector<int>{1, -1}));
    EXPECT_EQ(plain.value, 0);
    Counter started(5);
    EXPECT_EQ(started.history, (std::vector<int>{5, 5}));
}

TEST_F(LuaStateTest, ScriptMistakesFailThatChunkWithAReasonAndLeaveTheStateUsable) {
    auto lua = NewState();
    const struct {
        const char* chunk;
        const char* reason;
    } cases[] = {
        {"Counter.Add(Other.current, 1)", "Counter.Add needs a Counter object"},
        {"Counter.current:Add('x')", "Counter.Add: no overload takes these arguments"},
        {"Counter.current:Set(1, 2, 3)", "Counter.Set: no overload takes these arguments"},
        {"return Counter.current.nothing", "Counter has no member 'nothing'"},
        {"Counter.current.value = 'x'", "Counter.value: value of the wrong kind"},
        {"Counter.current = Other.current", "Counter.current: value of the wrong kind"},
        {"getmetatable(Counter.current).__index(Other.current, 'value')", "not a Counter object"},
        {"hotfix(Counter, 'Nope', function() end)", "Counter has no override slot for Nope"},
        {"hotfix(Nope, 'Add', function() end)", "the first argument is not a bound class"},
        {"hotfix(Counter, 'Add')", "the third argument is not a function"},
        {"hotfix(Counter, 'Add', function(self, n) return n end", "does not compile"},
        {"Counter.current:Fragile(1)", "fragile broke"},
        {"Counter.current:Fragile(2)", "the C++ side failed with an unknown exception"},
    };
    for (const auto& c : cases) {
        log.Clear();
        EXPECT_FALSE(lua->Run(c.chunk, "chunk")) << c.chunk;
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, c.reason)) << c.chunk;
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "\"chunk\"")) << c.chunk;
    }
    EXPECT_FALSE(Counter::__Hotfix0_Add);
    EXPECT_EQ(counter.value, 1);
    ASSERT_TRUE(lua->Run("Counter.current.value = Counter.Limit + Other.current.value", "chunk"));
    EXPECT_EQ(counter.value, 106);
    EXPECT_TRUE(
        lua->Run("local ok, e = pcall(Counter.Fragile, Counter.current, 2); assert(not ok, e)"
                 "; return Counter.current:Fragile(3) == 3",
                 "chunk"));
}

TEST_F(LuaStateTest, FailingOverrideIsLoggedWithItsOriginAndTheCallReturnsNothing) {
    auto lua = NewState();
    ASSERT_TRUE(lua->Run("hotfix(Counter, 'Add', function(self, n) error('boom') end)", "chunk"));
    EXPECT_EQ(counter.Add(5), 0);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Counter.Add from [string \"chunk\"]"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "boom"));
}

TEST_F(LuaStateTest, ReplacingAnOverrideWhileItRunsIsSafe) {
    auto lua = NewState();
    ASSERT_TRUE(
        lua->Run("hotfix(Counter, 'Add', function(self, n)"
                 "  hotfix(Counter, 'Add', function(s, m) return -m end); return n end)",
                 "chunk"));
    EXPECT_EQ(counter.Add(3), 3);
    EXPECT_EQ(counter.Add(3), -3);
}

TEST_F(LuaStateTest, SandboxKeepsScriptsInsideTheState) {
    auto lua = NewState();
    const char* escapes[] = {
        "os.execute('touch /tmp/zorbly-escaped')",
        "io.open('/etc/passwd')",
        "require('os')",
        "dofile('/etc/passwd')",
        "loadfile('/etc/passwd')",
        "debug.getinfo(1)",
        "package.loadlib('libc.so.6', 'system')",
        "assert(load(string.dump(function() end)))",
        "assert(load(string.dump(function() end), 'x', 'b'))",
        "collectgarbage('stop')",
    };
    for (const char* escape : escapes) {
        log.Clear();
        EXPECT_FALSE(lua->Run(escape, "chunk")) << escape;
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "script chunk \"chunk\" failed")) << escape;
    }
    EXPECT_TRUE(lua->Run("assert(load('Counter.current.value = 42', 'text', 'b'))()", "chunk"));
    EXPECT_EQ(counter.value, 42) << "text chunks still load";
    EXPECT_TRUE(lua->Run("print('from', 'script', 3)", "chunk"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "from\tscript\t3"));
}

TEST_F(LuaStateTest, EndlessLoopsRunOutOfBudgetEvenBehindPcall) {
    auto lua = NewState(100'000);
    const char* loops[] = {
        "while true do end",
        "while true do pcall(function() while true do end end) end",
        "local function f() return f() end f()",
    };
    for (const char* loop : loops) {
        log.Clear();
        EXPECT_FALSE(lua->Run(loop, "chunk")) << loop;
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "instruction budget exceeded")) << loop;
    }

    ASSERT_TRUE(lua->Run("hotfix(Counter, 'Add', function(self, n) while n > 0 do end end)", "chunk"));
    EXPECT_EQ(counter.Add(1), 0);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "instruction budget exceeded"));
    // Every call from C++ gets a fresh budget.
    ASSERT_TRUE(
        lua->Run("hotfix(Counter, 'Add', function(self, n)"
                 "  local s = 0; for i = 1, 5000 do s = s + i end; return s end)",
                 "chunk"));
    EXPECT_EQ(counter.Add(0), 12502500);
    EXPECT_EQ(counter.Add(0), 12502500);
}

TEST_F(LuaStateTest, ObjectsDestroyedSinceAScriptKeptThemRaiseAnErrorThatPcallCatches) {
    auto lua = NewState();
    auto piece = std::make_unique<Piece>();
    auto alive = std::make_unique<Piece>();
    Piece::current = piece.get();
    ASSERT_TRUE(lua->Run("kept = Piece.current", "chunk"));
    Piece::current = alive.get();
    ASSERT_TRUE(lua->Run("other = Piece.current", "chunk"));
    Piece::current = nullptr;
    piece.reset();

    const struct {
        const char* access;
        const char* reason;
    } cases[] = {
        {"return kept.row", "Piece.row: the object was destroyed"},
        {"kept.row = 5", "Piece.row: the object was destroyed"},
        {"return kept:Row()", "Piece.Row: the object was destroyed"},
        {"return base(kept):Row()", "Piece.Row: the object was destroyed"},
        {"return other:Touches(kept)", "Piece.Touches argument: the object was destroyed"},
    };
    for (const auto& c : cases) {
        log.Clear();
        EXPECT_FALSE(lua->Run(c.access, "chunk")) << c.access;
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, c.reason)) << c.access;
        const std::string caught = "local ok, e = pcall(function() " + std::string(c.access) +
                                   " end); assert(not ok and e:find('destroyed', 1, true), e)";
        EXPECT_TRUE(lua->Run(caught, "chunk")) << c.access;
    }
    ASSERT_TRUE(lua->Run("assert(other:Row() == 3 and tostring(kept):find('Piece'))", "chunk"));

    // A destroyed object handed back to C++ arrives as none, never as the old address.
    ASSERT_TRUE(lua->Run("hotfix(Counter, 'Add', function(self, n) return kept end)", "chunk"));
    const scripting::ScriptValue result = Counter::__Hotfix0_Add(&counter, 1);
    EXPECT_TRUE(result.IsGone());
    EXPECT_EQ(FromScript<Piece*>(result), nullptr);
}

TEST_F(LuaStateTest, AllocationsPastTheMemoryCapFailTheCallAndTheStateGoesOn) {
    constexpr size_t kCap = 8u << 20;
    auto lua = NewState(scripting::LuaState::kDefaultInstructionBudget, kCap);
    const char* bombs[] = {
        "local s = string.rep('x', 1e9)",
        "local s = 'x' for i = 1, 40 do s = s .. s end",
        "local t = {} for i = 1, 1e6 do t[i] = string.rep('y', 100) .. i end",
        "hotfix(Counter, 'Add', (function() local s = string.rep('z', 1e8) return function() end end)())",
    };
    for (const char* bomb : bombs) {
        log.Clear();
        EXPECT_FALSE(lua->Run(bomb, "chunk")) << bomb;
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "not enough memory")) << bomb;
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                                 "the script memory cap of 8388608 bytes was reached; setting luaMemoryCap"))
            << bomb;
        EXPECT_LE(lua->memoryInUse(), kCap) << bomb;
        EXPECT_LT(lua->memoryInUse(), kCap / 4) << bomb << ": what the call left behind is collected";
    }
    EXPECT_FALSE(Counter::__Hotfix0_Add);

    // Scripts can catch it, overrides that hit it return nothing, and the next call works.
    EXPECT_TRUE(lua->Run("local ok, e = pcall(string.rep, 'x', 1e9); assert(not ok, e)", "chunk"));
    ASSERT_TRUE(
        lua->Run("hotfix(Counter, 'Add', function(self, n)"
                 "  if n > 0 then local s = string.rep('x', 1e9) end; return -n end)",
                 "chunk"));
    log.Clear();
    EXPECT_EQ(counter.Add(1), 0);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "script Counter.Add from [string \"chunk\"] failed"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "memory cap"));
    EXPECT_EQ(counter.Add(0), 0);
    EXPECT_EQ(counter.Add(-4), 4);
}

// For each probe, Squeeze(b) takes b more bytes of ballast, fills the state to its cap with links of
// a few hundred bytes and runs the probe: a bound call that needs memory (a string field, a method
// result, a list, an error message, a C++ exception's text). The room the fill leaves moves by a byte
// per ballast byte, and nothing between the fill and the probe allocates, so as b grows every
// allocation inside the bound calls runs out of memory in some round. Each probe counts how it ended.
constexpr const char* kPressureScript = R"(
    local piece, counter = Piece.current, Counter.current
    local partner, label = piece:Partner(), piece.label
    local hog, ballast
    local function Fill(size)
        while true do hog = {hog, string.rep('x', size)} end
    end
    local sizes = {4096, 256}
    local probes = {
        {'field', function() return piece.label end, function(ok, v) return ok and v == label end},
        {'result', function() return piece:Partner() end, function(ok, v) return ok and v == partner end},
        {'list', function() return counter.history end,
         function(ok, v) return ok and #v == 8 and v[8] == 8 end},
        {'message', function() return piece.a_member_nobody_ever_bound end,
         function(ok, v) return not ok and v:find('has no member', 1, true) ~= nil end},
        {'exception', function() return counter:Fragile(1) end,
         function(ok, v) return not ok and v:find('fragile broke', 1, true) ~= nil end},
    }
    stats = {}
    for _, probe in ipairs(probes) do stats[probe[1]] = {failed = 0, passed = 0, wrong = 0} end

    function Squeeze(extra)
        for _, probe in ipairs(probes) do
            ballast = string.rep('b', 41 + extra)
            for _, size in ipairs(sizes) do pcall(Fill, size) end
            local ok, v = pcall(probe[2])
            local counts = stats[probe[1]]
            if not ok and v == 'not enough memory' then
                counts.failed = counts.failed + 1
            elseif probe[3](ok, v) then
                counts.passed = counts.passed + 1
            else
                counts.wrong = counts.wrong + 1
            end
            hog, ballast = nil, nil
        end
    end
)";

TEST_F(LuaStateTest, BoundCallsRunningOutOfMemoryAnywhereFailCleanlyAndLeakNothing) {
    constexpr size_t kCap = 256u << 10;
    auto lua = NewState(scripting::LuaState::kDefaultInstructionBudget, kCap);
    auto piece = std::make_unique<Piece>();
    auto partner = std::make_unique<Piece>();
    piece->partner = partner.get();
    Piece::current = piece.get();
    counter.history = {1, 2, 3, 4, 5, 6, 7, 8};
    ASSERT_TRUE(lua->Run(kPressureScript, "pressure"));

    // A round may also run out in the script's own code; that fails the round, never the state.
    for (int ballast = 0; ballast < 400; ballast += 3) {
        log.Clear();
        if (!lua->Run("Squeeze(" + std::to_string(ballast) + ")", "squeeze")) {
            ASSERT_TRUE(log.Contains(engine::LogLevel::Error, "not enough memory")) << ballast;
        }
    }
    log.Clear();
    EXPECT_TRUE(lua->Run(
        "for name, c in pairs(stats) do"
        "  assert(c.failed > 0 and c.passed > 0 and c.wrong == 0,"
        "         string.format('%s: %d failed, %d passed, %d wrong', name, c.failed, c.passed, c.wrong))"
        " end",
        "check"));
    for (const engine::LogEntry& entry : log.Entries()) ADD_FAILURE() << entry.text;

    ASSERT_TRUE(
        lua->Run("Counter.current.value = #Piece.current.label + Piece.current:Partner():Row()", "after"));
    EXPECT_EQ(counter.value, static_cast<int>(piece->label.size()) + 3);
    EXPECT_LT(lua->memoryInUse(), kCap / 4);

    // Every object the state handed out holds the object's life; closing the state lets go of all.
    lua.reset();
    EXPECT_EQ(piece->life().use_count(), 1);
    EXPECT_EQ(partner->life().use_count(), 1);
    Piece::current = nullptr;
}

}  // namespace
