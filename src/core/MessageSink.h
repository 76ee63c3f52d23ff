#pragma once

#include <QString>

// The one path for messages the user must see. The core reports through it
// and never opens a window; the window layer installs a sink that shows
// message boxes and status-bar text, the command line one that writes to
// standard error.
class CMessageSink
{
public:
    virtual ~CMessageSink() = default;

    // A failure the user must acknowledge (a message box in the window).
    virtual void Warning(const QString& text) = 0;

    // Something worth knowing that needs no answer (the status bar).
    virtual void Notice(const QString& text) = 0;

    // A notice that no longer holds, taken back where it still shows;
    // standard error cannot take anything back.
    virtual void Withdraw(const QString& text) { (void)text; }
};

// Writes both kinds to standard error, one line each.
class CStderrMessageSink final : public CMessageSink
{
public:
    void Warning(const QString& text) override;
    void Notice(const QString& text) override;
};

// While it lives, messages go nowhere: for a reading the user only looks
// at (a dialog's preview), whose findings the dialog shows itself.
class CSilentMessages final : public CMessageSink
{
public:
    CSilentMessages();
    ~CSilentMessages() override;
    CSilentMessages(const CSilentMessages&) = delete;
    CSilentMessages& operator=(const CSilentMessages&) = delete;

    void Warning(const QString&) override { }
    void Notice(const QString&) override { }

private:
    CMessageSink* m_previous;
};

namespace Messages {

// Installs the sink for the process; nullptr restores the standard-error sink.
// The caller keeps ownership.
void Install(CMessageSink* sink);

CMessageSink& Sink();
// The sink installed, nullptr for the standard-error one.
[[nodiscard]] CMessageSink* Installed();

inline void Warning(const QString& text) { Sink().Warning(text); }
inline void Notice(const QString& text) { Sink().Notice(text); }
inline void Withdraw(const QString& text) { Sink().Withdraw(text); }

} // namespace Messages
