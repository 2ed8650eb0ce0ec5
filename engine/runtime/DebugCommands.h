#pragma once

// The developer's information commands that the game and the screen saver
// both offer: video memory used, the managers' counts, the loaded textures.

namespace ZephraEngine
{

class TextureManager;

// True when the configuration command was triggered; it is set back to idle
// first.
bool TakeCommand(const char* name);

// "d_get_used_video_memory_size", "d_get_manages_occupation" and
// "d_get_loaded_textures": commands, not saved.
void RegisterDebugCommands();
// Writes the information lines of each pending one to the log.
void ProcessDebugCommands(TextureManager& textures);

} // namespace ZephraEngine
