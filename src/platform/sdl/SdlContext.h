#pragma once
// The process's SDL session: SDL itself is started here and shut down when this object goes.
#include <string>

namespace plat::sdl {

/// Owns SDL's global state for as long as it lives: construct one before any other SDL
/// service (video, audio, text, images) and destroy it after all of them. Only one may exist
/// at a time; the services start and stop their own SDL subsystems inside it.
class SdlContext {
public:
    /// Starts SDL with no subsystem yet (each service starts its own). Check Ok() afterwards.
    SdlContext();
    /// Stops every SDL subsystem still running and frees SDL's global state (SDL_Quit).
    ~SdlContext();
    SdlContext(const SdlContext&) = delete;
    SdlContext& operator=(const SdlContext&) = delete;

    /// True when SDL started.
    bool Ok() const { return m_Ok; }
    /// SDL's message when it did not start; empty otherwise.
    const std::string& Error() const { return m_Error; }

private:
    bool m_Ok = false;
    std::string m_Error;
};

}  // namespace plat::sdl
