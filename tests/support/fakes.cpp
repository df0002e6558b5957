/*
 * Implements the recording fakes: dialogs answer from queues and log each box they show, the
 * ending records each call and marks itself as ending, and the platform logs each shell open. An
 * empty queue gives the default answer: Ok or Yes, an empty path, or a cancelled input.
 */
#include "fakes.h"

Dialogs::Answer ScriptedDialogs::message(const QString& title, const QString& text, Buttons buttons, Icon) {
    shown.append({title, text, buttons});
    if (look)
        look(shown.constLast());
    if (!answers.isEmpty())
        return answers.dequeue();
    // For example, a Yes/No question with no scripted answer gets Yes.
    return buttons == Buttons::Ok || buttons == Buttons::OkCancel ? Answer::Ok : Answer::Yes;
}

QString ScriptedDialogs::getOpenFileName(const QString&, const QString&, const QString&) {
    // The open, save and folder dialogs all take from the one fileNames queue, in call order.
    return fileNames.isEmpty() ? QString() : fileNames.dequeue();
}

QString ScriptedDialogs::getSaveFileName(const QString&, const QString&, const QString&) {
    return fileNames.isEmpty() ? QString() : fileNames.dequeue();
}

QString ScriptedDialogs::getExistingDirectory(const QString&, const QString&) {
    return fileNames.isEmpty() ? QString() : fileNames.dequeue();
}

bool ScriptedDialogs::inputText(const QString& title, const QString& prompt, QString& text, int maxLength) {
    shown.append({title, prompt, Buttons::OkCancel});
    if (look)
        look(shown.constLast());
    if (inputs.isEmpty())
        return false;
    text = inputs.dequeue();
    // For example, "ABCDEF" with maxLength 4 gives "ABCD"; 0 or less keeps the whole text.
    if (maxLength > 0)
        text = text.left(maxLength);
    return true;
}

void RecordingEnding::myterminate(const QString& info, const QString& text) {
    m_status = EndRequested;
    m_closing = true;
    // Stored as text, then info, matching the field order of Call, so info lands in Call::info.
    calls.append({QStringLiteral("myterminate"), text, info});
}

void RecordingEnding::SetTerminateTimeout_halt(const QString& message, bool disconnect, bool save) {
    // This routine has no info, so Call::info stays empty.
    calls.append({QStringLiteral("SetTerminateTimeout_halt"), message, QString(), disconnect, save});
    m_status = EndRequested;
    m_closing = true;
}

FakePlatform::FakePlatform(const QString& registryFile)
    : m_registry(registryFile) {}

bool FakePlatform::shellOpen(const QString& file, const QStringList& arguments, const QString& workingDir) {
    opened.append({file, arguments, workingDir});
    return shellOpenResult;
}
