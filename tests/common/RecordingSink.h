#pragma once

#include "core/MessageSink.h"

#include <QStringList>

// Collects what the core tells the user, installed for one test.
class CRecordingSink final : public CMessageSink
{
public:
    CRecordingSink() { Messages::Install(this); }
    ~CRecordingSink() override { Messages::Install(nullptr); }

    void Warning(const QString& text) override { warnings.append(text); }
    void Notice(const QString& text) override { notices.append(text); }

    QStringList warnings;
    QStringList notices;
};
