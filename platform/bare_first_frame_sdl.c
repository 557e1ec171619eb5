/* The bare SDL2 program that the game's start-up is measured against (bench/window_startup.cpp):
   SDL2 alone opens the machine's audio output and the window the way the game does, clears and
   presents one frame, and prints the steady clock at that moment as "first-frame-ns N". */
#include <SDL.h>
#include <stdio.h>
#include <time.h>

static void Silence(void* user, Uint8* stream, int bytes) {
    (void)user;
    SDL_memset(stream, 0, (size_t)bytes);
}

int main(void) {
    /* The game's sound: the default output at 48 kHz, stereo floats; without one, silence. */
    SDL_AudioDeviceID audio = 0;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
        SDL_AudioSpec want, have;
        SDL_zero(want);
        want.freq = 48000;
        want.format = AUDIO_F32SYS;
        want.channels = 2;
        want.samples = 1024;
        want.callback = Silence;
        audio = SDL_OpenAudioDevice(NULL, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
        if (audio) SDL_PauseAudioDevice(audio, 0);
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return 1;
    SDL_Window* w = SDL_CreateWindow("Mergelings", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280, 720,
                                     SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    SDL_Renderer* r =
        w ? SDL_CreateRenderer(w, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC) : NULL;
    if (!r) return 1;
    SDL_SetRenderDrawColor(r, 96, 170, 92, 255);
    SDL_RenderClear(r);
    SDL_RenderPresent(r);
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    printf("first-frame-ns %lld\n", (long long)ts.tv_sec * 1000000000LL + ts.tv_nsec);
    fflush(stdout);
    SDL_DestroyRenderer(r);
    SDL_DestroyWindow(w);
    if (audio) SDL_CloseAudioDevice(audio);
    SDL_Quit();
    return 0;
}
