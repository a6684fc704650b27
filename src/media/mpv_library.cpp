#include "media/mpv_library.h"

#include <QLibrary>

namespace {

struct Loaded {
    MpvLibrary functions{};
    bool ok = false;
    QString error;
};

template <typename Function> bool resolve(QLibrary &library, const char *name, Function &out) {
    out = reinterpret_cast<Function>(library.resolve(name));
    return out != nullptr;
}

Loaded loadOnce() {
    Loaded loaded;
    // Kept loaded for the rest of the process: engines come and go.
    static QLibrary library;
#ifdef Q_OS_WIN
    library.setFileName(QStringLiteral("libmpv-2"));
#else
    library.setFileNameAndVersion(QStringLiteral("mpv"), 2);
#endif
    if (!library.load()) {
        loaded.error = library.errorString();
        return loaded;
    }
    MpvLibrary &f = loaded.functions;
    const struct {
        const char *name;
        bool found;
    } symbols[] = {
        {"mpv_create", resolve(library, "mpv_create", f.create)},
        {"mpv_initialize", resolve(library, "mpv_initialize", f.initialize)},
        {"mpv_terminate_destroy", resolve(library, "mpv_terminate_destroy", f.terminate_destroy)},
        {"mpv_error_string", resolve(library, "mpv_error_string", f.error_string)},
        {"mpv_set_option", resolve(library, "mpv_set_option", f.set_option)},
        {"mpv_set_option_string", resolve(library, "mpv_set_option_string", f.set_option_string)},
        {"mpv_set_property_async", resolve(library, "mpv_set_property_async", f.set_property_async)},
        {"mpv_observe_property", resolve(library, "mpv_observe_property", f.observe_property)},
        {"mpv_command_async", resolve(library, "mpv_command_async", f.command_async)},
        {"mpv_request_log_messages", resolve(library, "mpv_request_log_messages", f.request_log_messages)},
        {"mpv_set_wakeup_callback", resolve(library, "mpv_set_wakeup_callback", f.set_wakeup_callback)},
        {"mpv_wait_event", resolve(library, "mpv_wait_event", f.wait_event)},
        {"mpv_render_context_create", resolve(library, "mpv_render_context_create", f.render_context_create)},
        {"mpv_render_context_free", resolve(library, "mpv_render_context_free", f.render_context_free)},
        {"mpv_render_context_get_info", resolve(library, "mpv_render_context_get_info", f.render_context_get_info)},
        {"mpv_render_context_render", resolve(library, "mpv_render_context_render", f.render_context_render)},
        {"mpv_render_context_set_update_callback",
         resolve(library, "mpv_render_context_set_update_callback", f.render_context_set_update_callback)},
        {"mpv_render_context_update", resolve(library, "mpv_render_context_update", f.render_context_update)},
    };
    for (const auto &symbol : symbols) {
        if (!symbol.found) {
            loaded.error = QStringLiteral("%1 has no %2").arg(library.fileName(), QLatin1String(symbol.name));
            return loaded;
        }
    }
    loaded.ok = true;
    return loaded;
}

const Loaded &loadedLibrary() {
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
