/*
 * Keeps a latency histogram and prints it with the node's other figures as Prometheus text.
 * Observe updates the buckets as times come in; Metrics::Text reads the current values, writes a
 * help and a type line before each figure, and lets the histogram add its own block at the end.
 */
#include "Metrics.h"

#include <sstream>

namespace iv::server {

void Histogram::Observe(double seconds) {
    // Buckets are cumulative, as the format wants: a time counts in each bucket whose bound it
    // does not pass. 0.003 s raises the six from 0.005 to 0.5; 0.7 s raises none and shows only in
    // count and sum.
    for (size_t i = 0; i < kBounds.size(); ++i)
        if (seconds <= kBounds[i]) ++buckets[i];
    ++count;
    sum += seconds;
}

std::string Histogram::Text(const std::string& name, const std::string& help) const {
    std::ostringstream o;
    o << "# HELP " << name << ' ' << help << "\n# TYPE " << name << " histogram\n";
    for (size_t i = 0; i < kBounds.size(); ++i)
        o << name << "_bucket{le=\"" << kBounds[i] << "\"} " << buckets[i] << '\n';
    // The +Inf bucket has to equal the count, so it is printed from it and not stored.
    o << name << "_bucket{le=\"+Inf\"} " << count << '\n'
      << name << "_sum " << sum << '\n'
      << name << "_count " << count << '\n';
    return o.str();
}

std::string Metrics::Text() const {
    std::ostringstream o;
    auto gauge = [&](const char* name, const char* help, int64_t v) {
        o << "# HELP " << name << ' ' << help << "\n# TYPE " << name << " gauge\n" << name << ' ' << v << '\n';
    };
    auto counter = [&](const char* name, const char* help, uint64_t v) {
        o << "# HELP " << name << ' ' << help << "\n# TYPE " << name << " counter\n" << name << ' ' << v << '\n';
    };
    gauge("ironvale_connections", "Open WebSocket connections.", connections);
    gauge("ironvale_connections_authenticated", "Open connections that have signed in.", authenticated);
    gauge("ironvale_matches", "Matches running on this node.", matches);
    counter("ironvale_matches_started_total", "Matches started on this node.", matchesStarted);
    counter("ironvale_messages_received_total", "Messages received from clients.", messagesIn);
    counter("ironvale_messages_sent_total", "Messages sent to clients.", messagesOut);
    counter("ironvale_inputs_relayed_total", "Match inputs forwarded to the other player.", inputsRelayed);
    counter("ironvale_store_errors_total", "Store operations that failed.", storeErrors);
    counter("ironvale_ratings_accepted_total", "Scores accepted after their replay matched.", ratingsAccepted);
    counter("ironvale_ratings_refused_total", "Scores refused.", ratingsRefused);
    o << "# HELP ironvale_closed_total Connections the server closed, by close code.\n"
         "# TYPE ironvale_closed_total counter\n";
    // One sample per close code under a single header; with no closes yet, the header stands
    // alone.
    for (auto& [code, n] : closeCodes) o << "ironvale_closed_total{code=\"" << code << "\"} " << n << '\n';
    o << relayLatency.Text("ironvale_relay_latency_seconds",
                           "From a match input's arrival to its forward to the other player being written.");
    return o.str();
}

}  // namespace iv::server
