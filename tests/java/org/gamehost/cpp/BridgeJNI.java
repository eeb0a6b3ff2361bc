package org.gamehost.cpp;

import java.util.ArrayList;
import java.util.List;

/**
 * Test double of the game's Java part. Every static method the game calls records its name and
 * arguments; the native methods are the game's entry points, which the reporter threads call the
 * way the Java part reports back from its own threads.
 */
public final class BridgeJNI {
    private static final List<String> calls = new ArrayList<>();
    private static boolean vungleReady;
    private static boolean unityAdsReady;
    private static final List<Thread> reporters = new ArrayList<>();

    private BridgeJNI() {}

    private static synchronized void record(String call) {
        calls.add(call);
    }

    /** The calls recorded since the last take, one per line, oldest first; forgets them. */
    public static synchronized String takeCalls() {
        String joined = String.join("\n", calls);
        calls.clear();
        return joined;
    }

    public static synchronized void setVideosReady(boolean vungle, boolean unityAds) {
        vungleReady = vungle;
        unityAdsReady = unityAds;
    }

    // --- called by the game ---
    public static void cacheInterstritial() { record("cacheInterstritial()"); }
    public static void showInterstritial() { record("showInterstritial()"); }
    public static void GoogleItemInit(String products) { record("GoogleItemInit(" + products + ")"); }
    public static void GoogleItemBuy(String key) { record("GoogleItemBuy(" + key + ")"); }
    public static void rate() { record("rate()"); }
    public static void showAds() { record("showAds()"); }
    public static void hideAds() { record("hideAds()"); }
    public static void moreGames() { record("moreGames()"); }
    public static void push(String url) { record("push(" + url + ")"); }
    public static void showVungle() { record("showVungle()"); }
    public static void showUnityAds() { record("showUnityAds()"); }

    public static synchronized boolean getVungle() {
        calls.add("getVungle()");
        return vungleReady;
    }

    public static synchronized boolean getUnityAds() {
        calls.add("getUnityAds()");
        return unityAdsReady;
    }

    public static void localPush(String text, int seconds) {
        record("localPush(" + text + "," + seconds + ")");
    }

    public static void share(String language, int type) {
        record("share(" + language + "," + type + ")");
    }

    // --- the game's entry points ---
    public static native void OnGoogleItemBuyOk(String productId);
    public static native void OnGoogleItemOwned(String productId);
    public static native void OnGoogleItemBuyFailed();
    public static native void OnVungleVideoFinished();
    public static native void OnUnitAdsVideoFinished();
    public static native void OnAdsImageDownloadOk(String imageFile, String url);
    public static native void OnBackPressed();

    /**
     * Starts `threads` Java threads that each make `rounds` reports of every kind: purchases with
     * the ids "t<thread>-<round>" (bought on even rounds, owned on odd ones), a failure, a video of
     * each network, the ad picture "pic<thread>-<round>.png" with the link
     * "https://ads.example/<thread>-<round>", and the back key. Returns at once.
     */
    public static synchronized void startReporters(int threads, int rounds) {
        for (int t = 0; t < threads; t++) {
            final int thread = t;
            Thread reporter = new Thread(() -> {
                for (int round = 0; round < rounds; round++) {
                    String id = thread + "-" + round;
                    if (round % 2 == 0) {
                        OnGoogleItemBuyOk("t" + id);
                    } else {
                        OnGoogleItemOwned("t" + id);
                    }
                    OnGoogleItemBuyFailed();
                    OnVungleVideoFinished();
                    OnUnitAdsVideoFinished();
                    OnAdsImageDownloadOk("pic" + id + ".png", "https://ads.example/" + id);
                    OnBackPressed();
                }
            }, "BridgeJNI reporter " + t);
            reporter.start();
            reporters.add(reporter);
        }
    }

    /** Whether every reporter thread has ended. */
    public static synchronized boolean reportersDone() {
        for (Thread reporter : reporters) {
            if (reporter.isAlive()) {
                return false;
            }
        }
        return true;
    }

    /** Waits for the reporter threads and forgets them. */
    public static synchronized void joinReporters() throws InterruptedException {
        for (Thread reporter : reporters) {
            reporter.join();
        }
        reporters.clear();
    }

    /** Makes one report of `kind` on a new thread and waits for it, as a single Java callback. */
    public static void reportOnce(String kind, String first, String second)
            throws InterruptedException {
        Thread reporter = new Thread(() -> {
            switch (kind) {
                case "bought": OnGoogleItemBuyOk(first); break;
                case "owned": OnGoogleItemOwned(first); break;
                case "failed": OnGoogleItemBuyFailed(); break;
                case "vungle": OnVungleVideoFinished(); break;
                case "unityAds": OnUnitAdsVideoFinished(); break;
                case "picture": OnAdsImageDownloadOk(first, second); break;
                case "back": OnBackPressed(); break;
                default: throw new IllegalArgumentException(kind);
            }
        }, "BridgeJNI report");
        reporter.start();
        reporter.join();
    }
}
