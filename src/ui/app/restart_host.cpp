/*
 * Swaps the hosted widget for a fresh one from the builder, detaching the old child before its
 * deferred deletion so that code still running inside it can finish first.
 */
#include "restart_host.h"

#include <QVBoxLayout>

RestartHost::RestartHost(Builder builder, QWidget *parent) : QWidget(parent), m_builder(std::move(builder)) {
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    rebuild();
}

void RestartHost::rebuild() {
    if (m_child) {
        layout()->removeWidget(m_child);
        m_child->hide();
        m_child->setParent(nullptr);
        m_child->deleteLater();
    }
    m_child = m_builder(this);
    layout()->addWidget(m_child);
    m_child->show();
    ++m_generation;
    emit rebuilt();
}

#include "moc_restart_host.cpp"
