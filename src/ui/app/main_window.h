#pragma once

#include <QWidget>

class RestartHost;

// The program's one frameless window: holds the restart host, which holds the
// root view.
class MainWindow : public QWidget {
    Q_OBJECT
public:
    explicit MainWindow(QWidget *parent = nullptr);
    RestartHost *restartHost() const { return m_host; }

private:
    RestartHost *m_host;
};
