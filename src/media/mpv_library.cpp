/*
 * Loads libmpv the first time it is needed and keeps one table of its function pointers for the
 * whole process. Both public functions go through loadedLibrary(), whose static holds the single
 * result of loadOnce(): the table, a success flag and the error text. Callers must get a non-null
 * result from load() first, because mpv() hands out the same table without looking at the flag.
 */
#include "media/mpv_library.h"

#include "core/system/lazy_library.h"

namespace {

struct Loaded {
    MpvLibrary functions{};
    bool ok = false;
    QString error;
};

Loaded loadOnce() {
    // Kept open for the rest of the process: engines come and go.
    static LazyLibrary library({
#ifdef Q_OS_WIN
        {QStringLiteral("libmpv-2"), -1},
        {QStringLiteral("mpv-2"), -1},
#else
        {QStringLiteral("mpv"), 2},
#endif
    });
    Loaded loaded;
    // Returning here leaves the table all null and `ok` false, so load() reports the error instead
    // of handing the table out.
    if (!library.load()) {
        loaded.error = library.errorString();
        return loaded;
    }
    MpvLibrary &f = loaded.functions;
    library.bind("mpv_create", f.create);
    library.bind("mpv_initialize", f.initialize);
    library.bind("mpv_terminate_destroy", f.terminate_destroy);
    library.bind("mpv_error_string", f.error_string);
    library.bind("mpv_set_option", f.set_option);
    library.bind("mpv_set_option_string", f.set_option_string);
    library.bind("mpv_set_property_async", f.set_property_async);
    library.bind("mpv_observe_property", f.observe_property);
    library.bind("mpv_command_async", f.command_async);
    library.bind("mpv_request_log_messages", f.request_log_messages);
    library.bind("mpv_set_wakeup_callback", f.set_wakeup_callback);
    library.bind("mpv_wait_event", f.wait_event);
    library.bind("mpv_render_context_create", f.render_context_create);
    library.bind("mpv_render_context_free", f.render_context_free);
    library.bind("mpv_render_context_get_info", f.render_context_get_info);
    library.bind("mpv_render_context_render", f.render_context_render);
    library.bind("mpv_render_context_set_update_callback", f.render_context_set_update_callback);
    library.bind("mpv_render_context_update", f.render_context_update);
    // Asked after the last bind, so that the flag covers the whole table.
    loaded.ok = library.complete();
    loaded.error = library.errorString();
    return loaded;
}

const Loaded &loadedLibrary() {
    // A local static is initialised once even when threads race for it. A failure is kept as well:
    // later calls get the same error without a new attempt.
    static const Loaded loaded = loadOnce();
    return loaded;
}

} // namespace

const MpvLibrary *MpvLibrary::load(QString *error) {
    const Loaded &loaded = loadedLibrary();
    if (!loaded.ok && error)
        *error = loaded.error;
    return loaded.ok ? &loaded.functions : nullptr;
}

const MpvLibrary &mpv() { return loadedLibrary().functions; }
