// Placeholder until the SDL back end lands.
namespace platform::sdl {}
