#pragma once

#include <QMap>
#include <QString>

#include <functional>

// Where the text typed on the bundled feedback page goes: posted to the upload
// address of the service settings ("[addresses] feedbackUpload") when one is
// set, and otherwise, or when the post fails, appended to "feedback.txt" in
// the product's per-user data folder, so that nothing the user wrote is lost.

// The file of the data folder the feedback is kept in.
inline constexpr char kFeedbackFileName[] = "feedback.txt";
// The key of the upload address in the service settings.
inline constexpr char kFeedbackUploadKey[] = "addresses/feedbackUpload";

// Posts the fields as a form to an http(s) address; true when the service took
// them (a 2xx answer). Blocks: it is run on a thread of its own.
using FeedbackPoster = std::function<bool(const QString &strAddress, const QMap<QString, QString> &stFields)>;
// The program's HTTP client installs its poster at start and removes it at the
// end; without one nothing is posted.
void setFeedbackPoster(const FeedbackPoster &fnPoster);
FeedbackPoster feedbackPoster();

// What became of one feedback, as the page is told.
struct CFeedbackAnswer
{
    QString strSaved;       // the file it was added to, empty when not saved
    bool blSent = false;    // taken by the upload address
    bool blAddress = false; // an upload address is set
    // {"address":bool,"saved":text,"sent":bool}
    QString toJson() const;
};

// The configured upload address, read anew at each call; empty when none.
QString feedbackUploadAddress();
// The fields a post carries: the text, the program's version and the system.
QMap<QString, QString> feedbackFields(const QString &strText);
// Appends the text with its time and the version to the feedback file; the
// answer names the file, or has none when it could not be written.
CFeedbackAnswer keepFeedback(const QString &strText);
