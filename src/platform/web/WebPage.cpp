/*
 * Carries what happens on the page into the game. Browser listeners turn pointer, key, focus,
 * visibility and size changes into small numbered records queued in Module.qm.events, and Poll
 * empties that queue, oldest first, into InputEvents. The script functions share their state
 * through Module.qm, which has to exist before they run; Install fills in its mode, queue and size
 * functions. The record kinds are plain numbers written in the script and read again in Poll's
 * switch, so both places must change together.
 */
#include "platform/web/WebPage.h"

#include <emscripten.h>

#include <cstdlib>

#include <nlohmann/json.hpp>

// clang-format off
EM_JS(char*, qm_page_options, (), {
    const p = new URLSearchParams(window.location.search);
    const o = {};
    p.forEach((v, k) => { o[k] = v; });
    const s = JSON.stringify(o);
    const n = lengthBytesUTF8(s) + 1;
    const buf = _malloc(n);
    stringToUTF8(s, buf, n);
    return buf;
});
// Call once per page: the canvas and window listeners stay for good, so a second call would queue
// each input twice. In control mode the listeners are still set, but live() holds back pointer,
// key, focus and pause records; size changes and redraws are queued in both modes.
EM_JS(void, qm_page_install, (const char* canvasId, int control, int fixed, int w, int h), {
    const qm = Module.qm;
    const canvas = document.getElementById(UTF8ToString(canvasId));
    if (!canvas) return;
    qm.mode = control ? "control" : "play";
    qm.fixedSize = control && fixed ? [w, h] : null;
    qm.events = [];
    const push = (e) => { if (!qm.quitting) qm.events.push(e); };
    const live = () => qm.mode === "play";

    // Portrait and full height; the backing store at the device-pixel ratio, at most 2 pixels a
    // CSS pixel: past that a phone's screen shows no sharper edges, and each frame would fill
    // 2.25 times the pixels (at a ratio of 3).
    qm.maxPixelRatio = 2;
    qm.pixelRatio = () => Math.min(window.devicePixelRatio || 1, qm.maxPixelRatio);
    qm.fit = () => {
        const vw = window.innerWidth, vh = window.innerHeight;
        let cw = vw, ch = vh;
        if (qm.fixedSize) {
            // The largest scale at which the whole fixed size fits the window. A 720x1280 output
            // in a 1000x800 window gets min(1.39, 0.625), so it is shown at 450x800 CSS pixels
            // while the backing size stays 720x1280, and outputPerCss is 1.6.
            const s = Math.min(vw / qm.fixedSize[0], vh / qm.fixedSize[1]);
            cw = Math.max(1, Math.floor(qm.fixedSize[0] * s));
            ch = Math.max(1, Math.floor(qm.fixedSize[1] * s));
        } else if (cw > ch * 9 / 16) {
            // Wide windows get a 9:16 column of full height: 1600x900 gives a width of 506.
            // Narrower ones are filled whole.
            cw = Math.round(ch * 9 / 16);
        }
        canvas.style.width = cw + "px";
        canvas.style.height = ch + "px";
        const dpr = qm.pixelRatio();
        const bw = qm.fixedSize ? qm.fixedSize[0] : Math.max(1, Math.round(cw * dpr));
        const bh = qm.fixedSize ? qm.fixedSize[1] : Math.max(1, Math.round(ch * dpr));
        qm.outputPerCss = bw / cw;
        return [bw, bh];
    };
    const first = qm.fit();
    canvas.width = first[0];
    canvas.height = first[1];
    let pending = 0;
    const refit = () => {
        const s = qm.fit();
        if (s[0] !== canvas.width || s[1] !== canvas.height) push({ k: 7, w: s[0], h: s[1] });
        else push({ k: 8 });
    };
    window.addEventListener("resize", () => { if (!pending) pending = requestAnimationFrame(() => { pending = 0; refit(); }); });
    const watchRatio = () => {
        if (!window.matchMedia) return;
        const m = window.matchMedia("(resolution: " + (window.devicePixelRatio || 1) + "dppx)");
        const f = () => { m.removeEventListener("change", f); refit(); watchRatio(); };
        m.addEventListener("change", f);
    };
    watchRatio();

    // Pointer: the primary one; the canvas takes it until it is released.
    const pos = (e) => {
        const r = canvas.getBoundingClientRect();
        return [(e.clientX - r.left) * canvas.width / Math.max(1, r.width),
                (e.clientY - r.top) * canvas.height / Math.max(1, r.height)];
    };
    let active = null;
    canvas.addEventListener("pointerdown", (e) => {
        e.preventDefault();
        arm();
        if (!e.isPrimary || active !== null || (e.pointerType === "mouse" && e.button !== 0)) return;
        active = e.pointerId;
        try { canvas.setPointerCapture(e.pointerId); } catch (x) {}
        if (live()) { const p = pos(e); push({ k: 0, x: p[0], y: p[1] }); }
    });
    canvas.addEventListener("pointermove", (e) => {
        if (active === null ? e.pointerType !== "mouse" : e.pointerId !== active) return;
        if (live()) { const p = pos(e); push({ k: 1, x: p[0], y: p[1] }); }
    });
    const up = (e) => {
        if (e.pointerId !== active) return;
        active = null;
        if (live()) { const p = pos(e); push({ k: 2, x: p[0], y: p[1] }); }
    };
    canvas.addEventListener("pointerup", up);
    canvas.addEventListener("pointercancel", up);
    // No scrolling, zooming, selection or menu on the game.
    for (const t of ["touchstart", "touchmove", "touchend", "gesturestart", "dblclick"]) {
        // Browsers may treat touch listeners as passive, where preventDefault has no effect, so
        // passive is turned off explicitly.
        canvas.addEventListener(t, (e) => e.preventDefault(), { passive: false });
    }
    canvas.addEventListener("contextmenu", (e) => e.preventDefault());
    document.addEventListener("selectstart", (e) => e.preventDefault());

    // Keys.
    const names = { Escape: "escape", BrowserBack: "back", GoBack: "back", "1": "1", "2": "2", "3": "3",
        ArrowLeft: "left", ArrowRight: "right", ArrowUp: "up", ArrowDown: "down", Enter: "enter", " ": "space",
        r: "r", R: "r", s: "s", S: "s", Tab: "tab" };
    const key = (down) => (e) => {
        const n = names[e.key];
        if (!n) return;
        e.preventDefault();
        if (down) arm();
        if (e.repeat || !live()) return;
        push({ k: down ? 3 : 4, key: n });
    };
    window.addEventListener("keydown", key(true));
    window.addEventListener("keyup", key(false));

    // The back button: one entry of ours above the page"s; going back to the page"s own entry is
    // the back key, and the entry is pushed again at the next touch or key (browsers skip
    // entries pushed without one).
    let armed = false;
    function arm() {
        // armed means our history entry is on top. Without this test each touch or key press would
        // add another entry, and the player would have to go back through all of them.
        if (armed || qm.quitting) return;
        armed = true;
        // When the browser refuses the entry, armed is cleared again so that the next touch or key
        // retries.
        try { history.pushState({ quillmere: "game" }, ""); } catch (x) { armed = false; }
    }
    qm.arm = arm;
    window.addEventListener("popstate", () => {
        if (qm.quitting || !armed) return;
        armed = false;
        if (live()) { push({ k: 3, key: "back" }); push({ k: 4, key: "back" }); }
    });

    // Visibility and focus.
    document.addEventListener("visibilitychange", () => {
        if (document.visibilityState === "hidden") {
            // Focus goes before the pause starts; the return below undoes them in reverse order
            // and then asks for a redraw.
            if (live()) { push({ k: 5, f: 0 }); push({ k: 6, f: 1 }); }
            // Runs in control mode too: a hidden page may be discarded without any further event.
            if (Module._qm_web_flush) Module._qm_web_flush();
        } else if (live()) {
            push({ k: 6, f: 0 }); push({ k: 5, f: 1 }); push({ k: 8 });
        }
    });
    window.addEventListener("pagehide", () => { if (Module._qm_web_flush) Module._qm_web_flush(); });
    window.addEventListener("blur", () => { if (live() && document.visibilityState === "visible") push({ k: 5, f: 0 }); });
    window.addEventListener("focus", () => { if (live()) push({ k: 5, f: 1 }); });
});
// Also works before Install, when there is neither a queue nor a fit function yet. It updates the
// CSS size and outputPerCss but leaves the canvas's own width and height alone.
EM_JS(void, qm_page_fix_size, (int w, int h), {
    const qm = Module.qm;
    qm.fixedSize = [w, h];
    if (qm.events) qm.events = qm.events.filter((e) => e.k !== 7);  // page sizes not taken yet are stale
    if (qm.fit) qm.fit();
});
// Takes the next queued event: returns its kind (-1 when none) and fills the numbers and key.
EM_JS(int, qm_page_next, (float* xy, int* whf, char* key, int keyMax), {
    const qm = Module.qm;
    if (!qm.events || qm.events.length === 0) return -1;
    const e = qm.events.shift();
    HEAPF32[xy >> 2] = e.x || 0;
    HEAPF32[(xy >> 2) + 1] = e.y || 0;
    HEAP32[whf >> 2] = e.w || 0;
    HEAP32[(whf >> 2) + 1] = e.h || 0;
    HEAP32[(whf >> 2) + 2] = e.f || 0;
    stringToUTF8(e.key || "", key, keyMax);
    return e.k;
});
// Once quitting is set, push drops new records and arm adds no more history entries, so the back
// button leaves the page as usual. Records already queued can still be polled.
EM_JS(void, qm_page_ended, (), {
    const qm = Module.qm;
    qm.quitting = true;
    const cover = document.getElementById("ended");
    if (cover) cover.hidden = false;
});
// Keeps the latest 3600 times in each list; a call adds at most one to each, so one shift is
// enough. drawTimes holds only frames that drew, so equal indices in the two lists need not mean
// the same frame.
EM_JS(void, qm_page_frame_time, (double ms, int drew), {
    const qm = Module.qm;
    if (!qm.frameTimes) { qm.frameTimes = []; qm.drawTimes = []; }
    qm.frameTimes.push(ms);
    if (drew) qm.drawTimes.push(ms);
    if (qm.frameTimes.length > 3600) qm.frameTimes.shift();
    if (qm.drawTimes.length > 3600) qm.drawTimes.shift();
});
// Reads 1 until fit has run for the first time.
EM_JS(double, qm_page_pixel_ratio, (), { return Module.qm.outputPerCss || 1; });
// clang-format on

namespace plat::web {

double WebPage::PixelRatio() { return qm_page_pixel_ratio(); }

// Starts from the defaults and replaces only what the query gives in a usable form. A parameter
// given twice keeps its last value.
PageOptions WebPage::ReadOptions() {
    PageOptions o;
    char* raw = qm_page_options();
    // The false turns exceptions off: bad text comes back as a discarded value, tested below.
    nlohmann::json j = nlohmann::json::parse(raw ? raw : "{}", nullptr, false);
    // The script allocated this string with _malloc and passed it on, so it is freed here; j holds
    // its own copy of the text.
    std::free(raw);
    if (j.is_discarded() || !j.is_object()) return o;
    // Missing and empty parameters both read as an empty string.
    auto text = [&j](const char* name) -> std::string {
        auto it = j.find(name);
        return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
    };
    // A bare "?control" counts as on, hence the contains test; only "control=0" turns it off.
    o.control = j.contains("control") && text("control") != "0";
    const std::string seed = text("seed");
    // At most 19 digits pass, and the largest such number, 9999999999999999999, still fits in 64
    // bits, so strtoull cannot overflow.
    if (!seed.empty() && seed.find_first_not_of("0123456789") == std::string::npos && seed.size() < 20) {
        o.seed = std::strtoull(seed.c_str(), nullptr, 10);
    }
    const std::string size = text("size");
    const auto x = size.find('x');
    if (x != std::string::npos) {
        // "720x1280" gives 720 and 1280. atoi returns 0 where no number starts, so "720x" fails
        // the range test and the default size stays.
        const int w = std::atoi(size.substr(0, x).c_str()), h = std::atoi(size.substr(x + 1).c_str());
        if (w >= 1 && h >= 1 && w <= 8192 && h <= 8192) {
            o.width = w;
            o.height = h;
            o.sizeGiven = true;
        }
    }
    o.clock = text("clock");
    const std::string data = text("data");
    // The data folder is made absolute: "saves" becomes "/saves".
    if (!data.empty()) o.dataDir = data[0] == '/' ? data : "/" + data;
    const std::string ads = text("ads");
    if (!ads.empty()) o.ads = ads;
    return o;
}

void WebPage::Install(const std::string& canvasId, const PageOptions& options) {
    qm_page_install(canvasId.c_str(), options.control ? 1 : 0, options.sizeGiven ? 1 : 0, options.width,
                    options.height);
}

// A size below 1 is ignored, as fit divides by both numbers.
void WebPage::FixOutputSize(int width, int height) {
    if (width >= 1 && height >= 1) qm_page_fix_size(width, height);
}

std::vector<InputEvent> WebPage::Poll() {
    std::vector<InputEvent> out;
    // These are filled anew for each record; fields a record lacks arrive as 0 or an empty key.
    float xy[2];
    int whf[3];
    char key[32];
    // Ends at -1, the empty queue. A key name longer than 31 bytes would be cut to fit the buffer.
    for (int kind; (kind = qm_page_next(xy, whf, key, sizeof key)) >= 0;) {
        InputEvent e;
        switch (kind) {
            case 0: e.kind = InputEvent::Kind::PointerDown; break;
            case 1: e.kind = InputEvent::Kind::PointerMove; break;
            case 2: e.kind = InputEvent::Kind::PointerUp; break;
            case 3: e.kind = InputEvent::Kind::KeyDown; break;
            case 4: e.kind = InputEvent::Kind::KeyUp; break;
            case 5: e.kind = InputEvent::Kind::Focus; break;
            case 6: e.kind = InputEvent::Kind::Pause; break;
            case 7: e.kind = InputEvent::Kind::Resize; break;
            // Kind 8, a redraw without a new size, lands here, as would any number not listed
            // above.
            default: e.kind = InputEvent::Kind::Expose; break;
        }
        e.x = xy[0];
        e.y = xy[1];
        e.width = whf[0];
        e.height = whf[1];
        e.flag = whf[2] != 0;
        e.key = key;
        out.push_back(e);
    }
    return out;
}

void WebPage::ShowEnded() { qm_page_ended(); }

void WebPage::RecordFrameTime(double milliseconds, bool drew) { qm_page_frame_time(milliseconds, drew ? 1 : 0); }

}  // namespace plat::web
