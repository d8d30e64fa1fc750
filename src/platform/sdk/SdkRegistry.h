#pragma once
// Where the installed SDKs are found. A network installs itself when it is
// created and leaves when it goes; a fresh engine starts with none.
namespace engine {

class BannerAdSdk;
class VideoAdSdk;
class AnalyticsSdk;

void installBannerAdSdk(BannerAdSdk* sdk);
void installVideoAdSdk(VideoAdSdk* sdk);
void installAnalyticsSdk(AnalyticsSdk* sdk);
// Removes the SDK only if it is the one installed.
void uninstallSdk(const void* sdk);

}  // namespace engine
