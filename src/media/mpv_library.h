#pragma once

#include <QString>

#include <mpv/client.h>
#include <mpv/render.h>

// libmpv, loaded when the first player opens instead of at start: the dynamic
// loader's work on libmpv and the hundred-odd libraries it needs took half of
// the time to the window's first paint, for a program that may never play.
struct MpvLibrary {
    decltype(&::mpv_create) create;
    decltype(&::mpv_initialize) initialize;
    decltype(&::mpv_terminate_destroy) terminate_destroy;
    decltype(&::mpv_error_string) error_string;
    decltype(&::mpv_set_option) set_option;
    decltype(&::mpv_set_option_string) set_option_string;
    decltype(&::mpv_set_property_async) set_property_async;
    decltype(&::mpv_observe_property) observe_property;
    decltype(&::mpv_command_async) command_async;
    decltype(&::mpv_request_log_messages) request_log_messages;
    decltype(&::mpv_set_wakeup_callback) set_wakeup_callback;
    decltype(&::mpv_wait_event) wait_event;
    decltype(&::mpv_render_context_create) render_context_create;
    decltype(&::mpv_render_context_free) render_context_free;
    decltype(&::mpv_render_context_get_info) render_context_get_info;
    decltype(&::mpv_render_context_render) render_context_render;
    decltype(&::mpv_render_context_set_update_callback) render_context_set_update_callback;
    decltype(&::mpv_render_context_update) render_context_update;

    // Loads the library once; null (and the reason in `error`) when it or one
    // of its functions is missing.
    static const MpvLibrary *load(QString *error = nullptr);
};

// The loaded library; only called where load() has succeeded.
const MpvLibrary &mpv();
