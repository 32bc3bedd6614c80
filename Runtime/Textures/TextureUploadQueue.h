#pragma once

class Texture2D;

// The 2D textures read on the loading thread wait here until the main thread uploads them.
// Appending takes the queue's mutex and wakes a main thread that waits for the loading thread.
void QueueTextureForUpload(Texture2D& texture);
// Main thread: uploads every queued texture that has pixels. While more than 512 KB of images
// wait, the queue stays locked during the uploads, so the loading thread cannot add more.
void UploadQueuedTextures();
// Forgets a texture that goes away before its upload.
void RemoveTextureFromUploadQueue(Texture2D& texture);
// The preload manager's slot.
void InstallTextureUploadQueueDrain();
void RemoveTextureUploadQueueDrain();
