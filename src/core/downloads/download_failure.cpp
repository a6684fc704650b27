/*
 * Turns the kind of a failure into the line the user reads. The three folder kinds also say that
 * downloads have stopped, so their texts must stay in step with haltsQueue().
 */
#include "core/downloads/download_failure.h"

QString DownloadFailure::message() const {
    switch (kind) {
    case Kind::Network:
        return QStringLiteral("ارتباط با سرور دانلود قطع شد");
    case Kind::Incomplete:
        return QStringLiteral("دانلود کامل نشد (وضعیت HTTP نامعتبر یا فایل خالی)");
    case Kind::LinkExpired:
        return QStringLiteral("لینک دانلود منقضی شده یا در دسترس نیست");
    case Kind::Server:
        return QStringLiteral("سرور دانلود پاسخ نامعتبری داد");
    case Kind::DiskFull:
        return QStringLiteral("فضای دیسک پر است؛ دانلودها متوقف شدند");
    case Kind::FolderUnwritable:
        return QStringLiteral("اجازه‌ی نوشتن در پوشه‌ی دانلود نیست؛ دانلودها متوقف شدند");
    case Kind::FolderMissing:
        return QStringLiteral("پوشه‌ی دانلود پیدا نشد؛ دانلودها متوقف شدند");
    }
    // Reached only for a value outside the enum, as every kind has its case.
    return {};
}
