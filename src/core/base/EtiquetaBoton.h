#pragma once

#include <QLabel>

// A label that works as a button: several windows draw their OK and cancel
// as underlined captions the user clicks.
class EtiquetaBoton : public QLabel {
    Q_OBJECT
public:
    explicit EtiquetaBoton(const QString &texto, QWidget *parent = nullptr);

Q_SIGNALS:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent *evento) override;
    void mouseReleaseEvent(QMouseEvent *evento) override;

private:
    bool m_presionada = false;
};
