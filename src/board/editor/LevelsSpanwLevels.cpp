// The editor's level files: choosing, saving and adding levels in the editor's level folder.
#include <filesystem>
#include <fstream>
#include <sstream>

#include "board/BoardLevelFiles.h"
#include "board/editor/LevelFolderSeed.h"
#include "board/editor/LevelsSpanw.h"
#include "board/level/LevelCheck.h"
#include "board/level/LevelFile.h"
#include "board/level/LevelSolver.h"
#include "bundles/AssetsBundlePathSetting.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "engine/data/Paths.h"
#include "engine/ui/UiEventSystem.h"
#include "engine/ui/UiLabel.h"
#include "engine/ui/UiTextField.h"

namespace {

constexpr int kMaxNewLevel = 500;

bool SolvesLevel(SlideModel& model, const std::vector<int>& order) {
    std::vector<CellIndex> state = model.InitialState();
    for (int value : order) {
        const std::optional<Direction> move = DirectionFromValue(value);
        if (!move) return false;
        model.Move(state, *move);
    }
    return model.IsSolved(state);
}

std::filesystem::path EditorLevelFile(int levelIndex) {
    return LevelFilePath(engine::Paths::DataPath(), levelIndex);
}

std::optional<std::string> ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

void LevelsSpanw::PrepareLevelFolder() {
    const std::filesystem::path folder = LevelSourceFolder(engine::Paths::DataPath());
    const LevelFolderSeed seed = SeedLevelFolder(AssetsBundlePathSetting::ConfigDataFilePath(), folder);
    const std::string levels = (folder / "Levels").string();
    switch (seed.outcome) {
        case LevelFolderSeed::Outcome::Present:
            engine::Log::Info("the editor's level folder: " + levels);
            break;
        case LevelFolderSeed::Outcome::Seeded:
            engine::Log::Info("the editor's level folder " + levels + " starts with the " +
                              std::to_string(seed.levels) + " shipped levels");
            break;
        case LevelFolderSeed::Outcome::Failed:
            engine::Log::Warning("the editor's level folder " + levels + " starts empty: " + seed.error);
            break;
    }
}

void LevelsSpanw::OnLevelChanged(const std::string& text) {
    if (std::optional<int> levelIndex = ParseInteger(text)) {
        if (*levelIndex < 1) {
            ShowMessage("Level numbers start at 1", false);
            return;
        }
        // Focus passing through the field keeps the edited board.
        if (mEdited && *levelIndex == mShownLevel) return;
        LeaveEditedLevel([this, levelIndex] { OnLevelChanged(*levelIndex); });
    } else {
        ShowMessage("Level number \"" + text + "\" is not an integer", false);
    }
}

// The level is read from the file the editor writes, so what it shows is what it last saved; a level
// without a file there comes from the content bundle as in the game.
void LevelsSpanw::OnLevelChanged(int levelIndex) {
    // Moves recorded on another level say nothing about this one.
    mOrder.clear();
    mEdited = false;
    mShownLevel = levelIndex;
    mUndo.clear();
    const std::filesystem::path file = EditorLevelFile(levelIndex);
    if (std::optional<std::string> text = ReadText(file)) {
        mGameCore->RemoveAllItems();
        if (std::optional<LevelFileError> error = ApplyLevelText(*mGameCore, *text)) {
            ShowMessage(file.filename().string() + ": " + error->Describe(), true);
        } else {
            ShowMessage("Level " + std::to_string(levelIndex) + ": " + std::to_string(mGameCore->Line) +
                            " x " + std::to_string(mGameCore->Column),
                        false);
        }
    } else {
        mGameCore->LoadLevelInfo(levelIndex);
        ShowMessage("Level " + std::to_string(levelIndex) + " has no file in the level folder yet", false);
    }
    // The size fields start from the loaded level, so New level repeats its size.
    Line->SetText(std::to_string(mGameCore->Line));
    Column->SetText(std::to_string(mGameCore->Column));
    // A level loaded during a test run must come back as loaded, not as the previous level's layout.
    mGameCore->SaveTempInfo();
    FrameBoard();
}

std::optional<int> LevelsSpanw::IntegerIn(const engine::UiTextField& field, const char* fieldName,
                                          const char* refused) {
    const std::optional<int> value = ParseInteger(field.text());
    if (!value) {
        ShowMessage(std::string(fieldName) + " \"" + field.text() + "\" is not an integer: " + refused, true);
    }
    return value;
}

void LevelsSpanw::SaveLevel() {
    const std::optional<int> levelIndex = IntegerIn(*LevelList, "Level number", "nothing was saved");
    if (!levelIndex) return;
    if (*levelIndex < 1) {
        ShowMessage("Level numbers start at 1: nothing was saved", true);
        return;
    }
    std::optional<PendingSave> save = OrderToSave(*levelIndex);
    if (!save) return;
    if (!std::filesystem::exists(EditorLevelFile(*levelIndex))) {
        WriteLevel(*save);
        return;
    }
    Ask("Overwrite " + EditorLevelFile(*levelIndex).stem().string() + "?", "The level file will be replaced.",
        [this, save = std::move(*save)](bool overwrite) {
            if (overwrite) {
                WriteLevel(save);
            } else {
                ShowMessage(
                    EditorLevelFile(save.LevelIndex).filename().string() + " was kept: nothing was saved",
                    false);
            }
        });
}

std::optional<LevelsSpanw::PendingSave> LevelsSpanw::OrderToSave(int levelIndex) {
    const LevelData level = mGameCore->CurrentLevel(std::nullopt);
    // The game needs one ball of each colour and one piece per cell.
    if (const std::vector<LevelProblem> problems = CheckLevelPieces(level, ""); !problems.empty()) {
        ShowMessage("The level " + problems.front().Message + ": nothing was saved", true);
        return std::nullopt;
    }
    std::optional<SlideModel> model = SlideModel::FromLevel(level);
    if (model && !mOrder.empty() && SolvesLevel(*model, mOrder)) return PendingSave{levelIndex, mOrder, ""};
    // An empty order would leave the level without hints, and a test run that stopped short would give
    // hints that lead nowhere: the shortest solution stands in for them.
    const SolveResult solved = model ? SolveLevel(*model) : SolveResult{};
    if (!solved.IsSolved()) {
        ShowMessage("No moves were recorded and the solver finds no solution: nothing was saved", true);
        return std::nullopt;
    }
    const char* note = mOrder.empty() ? " (no moves were recorded: the solver's shortest)"
                                      : " (the recorded moves do not solve it: the solver's shortest)";
    return PendingSave{levelIndex, DirectionValues(solved.Moves), note};
}

void LevelsSpanw::WriteLevel(const PendingSave& save) {
    const std::filesystem::path file = EditorLevelFile(save.LevelIndex);
    if (!mGameCore->SaveLevelInfo(save.LevelIndex, save.Order)) {
        ShowMessage(file.filename().string() + " could not be written", true);
        return;
    }
    mEdited = false;
    mShownLevel = save.LevelIndex;
    engine::Log::Info("level saved to " + file.string());
    ShowMessage("Saved " + file.filename().string() + " with the hint order " + MoveLetters(save.Order, "") +
                    save.OrderNote,
                false);
}

void LevelsSpanw::Ask(const std::string& question, const std::string& note,
                      std::function<void(bool yes)> answer) {
    OverwriteQuestion->text = question;
    OverwriteNote->text = note;
    mAnswer = std::move(answer);
    mAskedFrame = engine::Time::frameCount();
    // Enter answers the question: it must not also submit the button that asked it.
    engine::UiEventSystem::Current().SetSelectedGameObject(nullptr);
    OverwriteAsk->SetActive(true);
}

void LevelsSpanw::AnswerQuestion(bool yes) {
    OverwriteAsk->SetActive(false);
    std::function<void(bool)> answer = std::move(mAnswer);
    mAnswer = nullptr;
    if (answer) answer(yes);
}

// Typing a level number or New level loads another board; an edited one would be lost unsaved.
void LevelsSpanw::LeaveEditedLevel(std::function<void()> leave) {
    if (!mEdited) {
        leave();
        return;
    }
    Ask("Drop your changes?", "No keeps them for Save.", [this, leave = std::move(leave)](bool drop) {
        if (drop) {
            leave();
        } else {
            ShowMessage("Your changes are kept: Save writes them to level " + LevelList->text(), false);
        }
    });
}

// Enter answers the question as Yes does, Escape as No (Alt+Enter is the fullscreen switch's).
void LevelsSpanw::AnswerQuestionByKey() {
    using engine::Key;
    using engine::Keyboard;
    if (engine::Time::frameCount() == mAskedFrame) return;
    if (Keyboard::GetKeyDown(Key::Escape)) {
        AnswerQuestion(false);
    } else if (Keyboard::GetKeyDown(Key::Enter) && !Keyboard::HeldThisFrame(Key::Alt)) {
        AnswerQuestion(true);
    }
}

void LevelsSpanw::AddLevel() {
    int levelIndex = 1;
    while (levelIndex <= kMaxNewLevel && std::filesystem::exists(EditorLevelFile(levelIndex))) ++levelIndex;
    if (levelIndex > kMaxNewLevel) {
        ShowMessage("Levels 1 to 500 all exist: no level was added", false);
        return;
    }
    LevelList->SetText(std::to_string(levelIndex));
    const std::optional<int> lines = IntegerIn(*Line, "Line", "no level was added");
    if (!lines) return;
    const std::optional<int> columns = IntegerIn(*Column, "Column", "no level was added");
    if (!columns) return;
    // A board has 1 to 20 rows and columns; a file outside that would not load.
    if (*lines < 1 || *lines > GameCore::MaxLine || *columns < 1 || *columns > GameCore::MaxColumn) {
        ShowMessage("A level has 1 to 20 rows and columns, not " + std::to_string(*lines) + " x " +
                        std::to_string(*columns) + ": no level was added",
                    true);
        return;
    }
    if (!mGameCore->SaveLevelInfo(levelIndex, *lines, *columns, std::nullopt)) {
        ShowMessage(EditorLevelFile(levelIndex).filename().string() + " could not be written", true);
        return;
    }
    OnLevelChanged(levelIndex);
}
