#pragma once

#include <QString>

// The status-bar prompt and the tooltip of a command. Commands without a
// string give empty texts.
struct CommandStrings
{
    QString prompt;
    QString toolTip;

    [[nodiscard]] static CommandStrings For(int command);

    static inline const QString kIdle = QStringLiteral("就绪");
    static inline const QString kToolBarName = QStringLiteral("标准");
    static inline const QString kCustomize = QStringLiteral("自定义...");
    static inline const QString kWindowsDialog = QStringLiteral("窗口(&W)...");
    static inline const QString kCapsIndicator = QStringLiteral("CAP");
    static inline const QString kNumIndicator = QStringLiteral("NUM");
    static inline const QString kScrollIndicator = QStringLiteral("SCRL");
};
