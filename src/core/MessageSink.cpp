/*
 * Sends messages to the installed sink, or to standard error while there is none.
 */
#include "core/MessageSink.h"

#include <cstdio>

namespace {

// Not owned: a sink must stay alive until another one, or null, is installed.
CMessageSink* g_sink = nullptr;

void WriteLine(const QString& text)
{
    const QByteArray bytes = text.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
    std::fflush(stderr);
}

} // namespace

void CStderrMessageSink::Warning(const QString& text) { WriteLine(text); }

void CStderrMessageSink::Notice(const QString& text) { WriteLine(text); }

// Remembers the sink it replaces, so silent scopes can nest if they end in reverse order.
CSilentMessages::CSilentMessages() : m_previous(Messages::Installed()) { Messages::Install(this); }

CSilentMessages::~CSilentMessages() { Messages::Install(m_previous); }

namespace Messages {

void Install(CMessageSink* sink) { g_sink = sink; }

CMessageSink* Installed() { return g_sink; }

CMessageSink& Sink()
{
    static CStderrMessageSink stderrSink;
    return g_sink ? *g_sink : stderrSink;
}

} // namespace Messages
