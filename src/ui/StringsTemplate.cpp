#include "ui/StringsTemplate.h"

#include "ui/SettingReader.h"

// Constructed during static initialization, whose order across source files is not fixed, so Dic()
// must not be called from the initializers of other statics.
TableRows<StringsTemplate> StringsTemplate::msData;
bool StringsTemplate::msIsInit = false;

namespace {

// One source row with both languages side by side. The pointers refer to string literals, which
// live as long as the program. No key contains a colon, so Lis("SignDays") looks for the prefix
// "SignDays:" and finds none of the seven day rows; they are fetched one at a time, as with
// Tem("SignDays_01").
struct TextRow {
    const char* key;
    const char* english;
    const char* chinese;
};

// Rows that name pictures hold the resource name; the Chinese set names the Chinese picture.
constexpr TextRow kRows[] = {
    {"ShareLabel", "Share", "分享"},
    {"EmailLabel", "Email", "邮件"},
    {"PhotosLabel", "Photos", "相册"},
    {"Info", "Info", "信息"},
    {"contactUs", "Contact us", "联系我们"},
    {"likeUs", "Like us", "关注我们"},
    {"rateUs", "Rate us", "给我们评分"},
    {"FacebookItemIcon", "FacebookItemIcon", "FacebookItemIcon"},
    {"LoadingLogo", "LoadingLogo", "LoadingLogo(cn)"},
    {"LoadingLabel", "Loading……", "加载中……"},
    {"Skip", "Skip", "跳过"},
    {"ForParents", "ForParents", "ForParentscn"},
    {"MoreGame", "MoreGame", "MoreGame(cn)"},
    {"appIcon", "appIcon", "appIconcn"},
    {"HomepageTitle", "HomepageTitle", "HomepageTitle(cn)"},
    {"New", "New", "新"},
    {"HeartTip", "Collect hearts to unlock new outfits!", "收集爱心，解锁新服装！"},
    {"ChoiceGift", "Choose a gift", "选择一份礼物"},
    {"ChoiceAnotherGift", "Choose another gift", "再选一份礼物"},
    {"ComeBackTomorrow", "Come back tomorrow for more!", "明天再来领取更多！"},
    {"TrainingHelp_0", "Tap each note as it reaches the line.", "音符到达线上时点击它。"},
    {"Trainingtips", "Practice makes perfect!", "熟能生巧！"},
    {"RaceScene_Pause", "Pause", "暂停"},
    {"RaceScene_MainScene", "Home", "主页"},
    {"RaceScene_Resume", "Resume", "继续"},
    {"SignDays_01", "Day 1", "第1天"},
    {"SignDays_02", "Day 2", "第2天"},
    {"SignDays_03", "Day 3", "第3天"},
    {"SignDays_04", "Day 4", "第4天"},
    {"SignDays_05", "Day 5", "第5天"},
    {"SignDays_06", "Day 6", "第6天"},
    {"SignDays_07", "Day 7", "第7天"},
    {"SignMoreRewardsBtn", "More rewards", "更多奖励"},
    {"SignFinishBtn", "Claimed", "已领取"},
    {"TouchGrade_Perfect", "Perfect", "完美"},
    {"TouchGrade_Good", "Good", "不错"},
    {"TouchGrade_Miss", "Miss", "错过"},
    {"Gongxi", "Congratulations!", "恭喜！"},
    {"Get", "Get", "领取"},
    {"Score", "Score", "得分"},
    {"Ready", "Ready?", "准备好了吗？"},
    {"ChangePrince", "Dress the prince", "装扮王子"},
    {"ChangePrincess", "Dress the princess", "装扮公主"},
    {"Change", "Change", "更换"},
    {"InvitationEnd", "The party is over. See you next time!", "派对结束了，下次见！"},
    {"SignTitle", "Daily gifts", "每日礼物"},
    {"SignTips", "Sign in every day to collect a gift.", "每天签到领取一份礼物。"},
    {"SignTips_02", "Sign in seven days in a row for a big gift!", "连续签到七天可获得大礼！"},
    {"AchiTitle_01", "Achievements", "成就"},
    {"AchiGift", "Achievement gift", "成就奖励"},
    {"AchiIcon", "AchiIcon", "AchiIconcn"},
    {"Tips", "Tips", "提示"},
    {"AchiTips_01", "Complete tasks to earn achievements.", "完成任务即可获得成就。"},
    {"AchiTips_02", "Achievement unlocked!", "成就已解锁！"},
    {"Evaluate_01", "Lovely!", "真可爱！"},
    {"Evaluate_02", "Gorgeous!", "真漂亮！"},
    {"Evaluate_03", "Stunning!", "惊艳全场！"},
    {"Ranking_01", "1st", "第一名"},
    {"Ranking_02", "2nd", "第二名"},
    {"Ranking_03", "3rd", "第三名"},
    {"DIY", "Design your own", "自己设计"},
    {"Hair", "Hair", "发型"},
    {"Okey", "Go", "确  定"},
    {"Cancel", "Cancel", "取消"},
    {"GetALL", "Get all", "全部领取"},
    {"Achi_P001", "First outfit", "第一套服装"},
    {"Achi_P002", "Hair stylist", "发型师"},
    {"Achi_P003", "Makeup artist", "化妆师"},
    {"Achi_P004", "Little painter", "小画家"},
    {"Achi_P005", "Party star", "派对明星"},
    {"Achi_P006", "Photographer", "摄影师"},
    {"Achi_P007", "Fashion queen", "时尚女王"},
    {"AchiGo_P001", "Go dress up", "去装扮"},
    {"AchiGo_P002", "Go style hair", "去做发型"},
    {"AchiGo_P003", "Go make up", "去化妆"},
    {"AchiGo_P004", "Go paint", "去画画"},
    {"AchiGo_P005", "Go to the party", "去参加派对"},
    {"AchiGo_P006", "Go take photos", "去拍照"},
    {"AchiGo_P007", "Go shopping", "去购物"},
    {"Close", "Close", "关闭"},
    {"PlayGame", "Play", "开始游戏"},
    {"PlayGame_P001", "Play dress-up", "玩换装"},
    {"PlayGame_P002", "Play hair salon", "玩美发"},
    {"PlayGame_P003", "Play makeup", "玩化妆"},
    {"PlayGame_P004", "Play painting", "玩画画"},
    {"PlayGame_P005", "Play party", "玩派对"},
    {"PlayGame_P006", "Play photo booth", "玩拍照"},
    {"PlayGame_P007", "Play shopping", "玩购物"},
    {"Back", "Back", "返回"},
    {"Single", "Single", "单人"},
    {"Double", "Double", "双人"},
    {"Empty", "Empty", "空"},
    {"GoPhotograph ", "Take a photo", "去拍照"},
    {"PrincessName", "Vared", "zu"},
    {"FriendCircle", "Moments", "朋友圈"},
    {"GenderSurveyTitle", "Who is playing?", "谁在玩？"},
    {"GenderSurveyContent", "Tell us who you are so we can pick the right outfits.",
     "告诉我们你是谁，我们来挑选合适的服装。"},
    {"GirlTextLab", "Girl", "女孩"},
    {"BoyTextLab", "Boy", "男孩"},
    {"AgeSurveyTitle", "How old are you?", "你几岁了？"},
    {"AgeSurveyContent", "Choose your age so we can show the right games.",
     "选择你的年龄，我们会展示合适的游戏。"},
    {"AgeTextLab", "Age", "年龄"},
    {"OKTextLab", "OK", "确定"},
    // The play screen's move counter and level select.
    {"MoveCounterMoves", "Moves", "步数"},
    {"MoveCounterBest", "best", "最佳"},
    {"LevelSelectTitle", "Levels", "选择关卡"},
    {"LevelSelectKeys", "Arrows choose · Enter plays · Esc closes", "方向键选择 · 回车开始 · Esc 关闭"},
    {"ShareUnavailable", "Sharing is not available right now", "现在无法分享"},
};
static_assert(std::size(kRows) == 108);

}  // namespace

const TableRows<StringsTemplate>& StringsTemplate::Dic() {
    if (!msIsInit) {
        // Set before the fill, so a nested call would get the rows added so far instead of
        // starting a second fill. No lock guards the flag or the rows, so the first use must not
        // run on two threads at once.
        msIsInit = true;
        const bool chinese = SettingReader::IsChinese();
        for (const TextRow& row : kRows) {
            StringsTemplate entry;
            entry.key = row.key;
            entry.text = chinese ? row.chinese : row.english;
            msData.Add(std::move(entry));
        }
    }
    // Nothing is added here after the first fill, so row pointers from Tem() and Lis() stay valid;
    // a later Add() on msData could reallocate the rows and leave those pointers dangling.
    return msData;
}
