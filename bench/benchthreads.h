#pragma once

#include <QThread>

#include <algorithm>
#include <atomic>
#include <memory>
#include <vector>

// Runs body(index, stop) on `clients` threads for `seconds`, then sets stop
// and waits for them all.
template <class Body> void runClientsFor(int clients, int seconds, const Body& body) {
    std::atomic<bool> stop{false};
    std::vector<std::unique_ptr<QThread>> threads;
    for (int i = 0; i < clients; ++i) {
        threads.emplace_back(QThread::create([&body, &stop, i] { body(i, stop); }));
        threads.back()->start();
    }
    QThread::sleep(static_cast<unsigned long>(seconds));
    stop = true;
    for (auto& t : threads)
        t->wait();
}

// The p-quantile (0..1) of the latencies; 0 without any.
inline double percentile(std::vector<double> v, double p) {
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, std::size_t(p * double(v.size())))];
}
