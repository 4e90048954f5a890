#pragma once

#include "PasswordVault.h"

#include <deque>
#include <functional>
#include <map>
#include <string>

// A keyring held in memory that answers only when the test says so, as a real one answers
// later. It can refuse everything, or every write after a number of them.
class FakeVault : public quorvel::PasswordVault {
public:
    void read(const std::string &entry, Answer answer) override
    {
        queue(entry, [this, entry] {
            auto found = entries.find(entry);
            if (found == entries.end())
                return reply(quorvel::VaultReply::Status::NotFound);
            quorvel::VaultReply done = reply(quorvel::VaultReply::Status::Done);
            done.password = found->second;
            return done;
        }, std::move(answer));
    }
    void write(const std::string &entry, const std::string &password, Answer answer) override
    {
        queue(entry, [this, entry, password] {
            if (writesAllowed == 0) {
                quorvel::VaultReply failed;
                failed.error = "The keyring is full";
                return failed;
            }
            --writesAllowed;
            entries[entry] = password;
            return reply(quorvel::VaultReply::Status::Done);
        }, std::move(answer));
    }
    void remove(const std::string &entry, Answer answer) override
    {
        queue(entry, [this, entry] {
            return reply(entries.erase(entry) ? quorvel::VaultReply::Status::Done
                                              : quorvel::VaultReply::Status::NotFound);
        }, std::move(answer));
    }

    // Answers every request made so far and those their answers make.
    void answerAll()
    {
        while (!m_requests.empty()) {
            auto request = std::move(m_requests.front());
            m_requests.pop_front();
            request();
        }
    }
    bool hasUnanswered() const { return !m_requests.empty(); }

    std::map<std::string, std::string> entries;
    int writesAllowed = -1;   // how many writes succeed before the rest fail; -1 all
    bool unavailable = false; // every request fails

private:
    static quorvel::VaultReply reply(quorvel::VaultReply::Status status)
    {
        quorvel::VaultReply r;
        r.status = status;
        return r;
    }
    void queue(const std::string &, std::function<quorvel::VaultReply()> act, Answer answer)
    {
        m_requests.push_back([this, act = std::move(act), answer = std::move(answer)] {
            if (unavailable) {
                quorvel::VaultReply failed;
                failed.error = "The keyring is locked";
                answer(failed);
                return;
            }
            answer(act());
        });
    }

    std::deque<std::function<void()>> m_requests;
};
