package org.gamehost.cpp;

import java.util.ArrayList;
import java.util.Iterator;
import java.util.List;
import java.util.concurrent.ExecutionException;
import java.util.concurrent.ExecutorService;
import java.util.concurrent.Executors;
import java.util.concurrent.TimeUnit;

/**
 * The desktop stand-in of the phone's Java part. The store answers each purchase from a thread of
 * its own after a short delay: bought by default; the system property "tiles.store" or the
 * environment variable TILES_STORE set to "fail" or "owned" makes it fail or report the product as
 * already owned. With the system property "tiles.store.frames" set to N > 0 (headless runs) the
 * delay is N game frames instead of wall time: the host calls frameBegins() before every frame,
 * and the answers due are delivered, from the UI thread, before that frame runs. Rewarded videos
 * report finished two seconds after they start: of wall time, or of game frames (VIDEO_FRAMES)
 * when the store counts in frames, so that a scripted run watches its video on the same frame
 * every run. Everything else is printed to the log (stderr). The back key reaches the game from
 * the stand-in's own UI thread, the way the phone's activity delivers it.
 */
public final class BridgeJNI {
    private static final long STORE_DELAY_MS = 300;
    private static final long VIDEO_MS = 2000;
    private static final int STORE_FRAMES = Integer.getInteger("tiles.store.frames", 0);
    // Two seconds at the game's 60 frames a second.
    private static final int VIDEO_FRAMES = 120;

    // Answers counted in frames, and the frames begun; both on the game's GL thread only.
    private static final class DueAnswer {
        final long frame;
        final Runnable report;

        DueAnswer(long frame, Runnable report) {
            this.frame = frame;
            this.report = report;
        }
    }
    private static final List<DueAnswer> dueAnswers = new ArrayList<>();
    private static long framesBegun = 0;

    // The phone's UI thread: the back key and the store's answers come from threads like it.
    private static final ExecutorService uiThread = Executors.newSingleThreadExecutor(runnable -> {
        Thread thread = new Thread(runnable, "java part UI");
        thread.setDaemon(true);
        return thread;
    });

    private BridgeJNI() {}

    private static void log(String line) {
        System.err.println("java part: " + line);
    }

    private static void later(long delayMs, Runnable report) {
        Thread thread = new Thread(() -> {
            try {
                TimeUnit.MILLISECONDS.sleep(delayMs);
            } catch (InterruptedException stopped) {
                return;
            }
            report.run();
        }, "java part worker");
        thread.setDaemon(true);
        thread.start();
    }

    private static String storeAnswer() {
        String answer = System.getProperty("tiles.store", System.getenv("TILES_STORE"));
        return answer == null ? "success" : answer;
    }

    // --- called by the game, on its GL thread ---

    public static void cacheInterstritial() { log("interstitial cached"); }
    public static void showInterstritial() { log("interstitial shown"); }
    public static void GoogleItemInit(String products) { log("store products: " + products); }

    public static void GoogleItemBuy(String productId) {
        String answer = storeAnswer();
        log("store: buying " + productId + " (answer: " + answer + ")");
        Runnable report = () -> {
            switch (answer) {
                case "fail":
                    OnGoogleItemBuyFailed();
                    break;
                case "owned":
                    OnGoogleItemOwned(productId);
                    break;
                default:
                    OnGoogleItemBuyOk(productId);
                    break;
            }
        };
        answerLater(STORE_FRAMES, STORE_DELAY_MS, report);
    }

    // After `frames` frames when answers count in frames, else after `delayMs` of wall time.
    private static void answerLater(int frames, long delayMs, Runnable report) {
        if (STORE_FRAMES > 0)
            dueAnswers.add(new DueAnswer(framesBegun + frames, report));
        else
            later(delayMs, report);
    }

    public static void rate() { log("rating page opened"); }
    public static void showAds() { log("banner shown"); }
    public static void hideAds() { log("banner hidden"); }
    public static void moreGames() { log("more-games page opened"); }
    public static void push(String url) { log("link opened: " + url); }

    public static void showVungle() {
        log("rewarded video (Vungle) playing");
        answerLater(VIDEO_FRAMES, VIDEO_MS, BridgeJNI::OnVungleVideoFinished);
    }

    public static void showUnityAds() {
        log("rewarded video (UnityAds) playing");
        answerLater(VIDEO_FRAMES, VIDEO_MS, BridgeJNI::OnUnitAdsVideoFinished);
    }

    public static boolean getVungle() { return true; }
    public static boolean getUnityAds() { return true; }

    public static void localPush(String text, int seconds) {
        log("notification in " + seconds + " s: " + text);
    }

    public static void share(String language, int type) {
        log("share (" + language + ", type " + type + ") of share.jpg");
    }

    // --- called by the desktop host ---

    /**
     * Headless runs, on the GL thread before each frame: delivers the answers due by now (store and
     * videos), each from the UI thread and waited for, so the frame finds them.
     */
    public static void frameBegins() {
        ++framesBegun;
        List<Runnable> due = new ArrayList<>();
        for (Iterator<DueAnswer> it = dueAnswers.iterator(); it.hasNext();) {
            DueAnswer answer = it.next();
            if (answer.frame <= framesBegun) {
                due.add(answer.report);
                it.remove();
            }
        }
        for (Runnable report : due) {
            try {
                uiThread.submit(report).get();
            } catch (InterruptedException | ExecutionException failed) {
                log("store: answer not delivered: " + failed);
            }
        }
    }

    /** Whether an answer counted in frames (a store answer or a video's end) is still to come. */
    public static boolean storeAnswersPending() { return !dueAnswers.isEmpty(); }

    /** The back key: delivered to the game from the UI thread. */
    public static void backPressed() { uiThread.execute(BridgeJNI::OnBackPressed); }

    // --- the game's entry points ---
    public static native void OnGoogleItemBuyOk(String productId);
    public static native void OnGoogleItemOwned(String productId);
    public static native void OnGoogleItemBuyFailed();
    public static native void OnVungleVideoFinished();
    public static native void OnUnitAdsVideoFinished();
    public static native void OnAdsImageDownloadOk(String imageFile, String url);
    public static native void OnBackPressed();
}
