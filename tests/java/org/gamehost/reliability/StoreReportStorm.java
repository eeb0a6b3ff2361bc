package org.gamehost.reliability;

import java.util.ArrayList;
import java.util.List;
import org.gamehost.cpp.BridgeJNI;

/**
 * Store reports from several Java threads at once, through the game's entry points of the bridge
 * double, the way a store answering many purchases sends them.
 */
public final class StoreReportStorm {
    private static final List<Thread> senders = new ArrayList<>();

    private StoreReportStorm() {}

    /**
     * Starts `threads` threads sharing `reports`, one per line: "bought ID", "owned ID" or "failed".
     * Thread t sends lines t, t + threads, t + 2 * threads, ... in that order. Returns at once.
     */
    public static synchronized void start(String reports, int threads) {
        final String[] lines = reports.split("\n");
        for (int t = 0; t < threads; t++) {
            final int first = t;
            final int step = threads;
            Thread sender = new Thread(() -> {
                for (int i = first; i < lines.length; i += step) {
                    send(lines[i]);
                }
            }, "store report sender " + t);
            sender.start();
            senders.add(sender);
        }
    }

    private static void send(String report) {
        int space = report.indexOf(' ');
        String kind = space < 0 ? report : report.substring(0, space);
        String productId = space < 0 ? "" : report.substring(space + 1);
        switch (kind) {
            case "bought": BridgeJNI.OnGoogleItemBuyOk(productId); break;
            case "owned": BridgeJNI.OnGoogleItemOwned(productId); break;
            case "failed": BridgeJNI.OnGoogleItemBuyFailed(); break;
            default: throw new IllegalArgumentException(report);
        }
    }

    /** Whether every sender has ended. */
    public static synchronized boolean done() {
        for (Thread sender : senders) {
            if (sender.isAlive()) {
                return false;
            }
        }
        return true;
    }

    /** Waits for the senders and forgets them. */
    public static synchronized void join() throws InterruptedException {
        for (Thread sender : senders) {
            sender.join();
        }
        senders.clear();
    }
}
