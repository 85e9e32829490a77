#pragma once

#include <QDialog>
#include <QPointer>
#include <QString>

// The wait window of the web requests. It has no controls: the text on it
// is painted for it by ClsOnReadyStateHttp.
class FrmTimbrarStatus : public QDialog {
    Q_OBJECT
public:
    explicit FrmTimbrarStatus(QWidget *parent = nullptr);

    // The application's one instance, created again after it was unloaded.
    static FrmTimbrarStatus *Instancia();

    void Imprimir(const QString &texto);
    void Limpiar();
    const QString &TextoImpreso() const { return m_texto; }

protected:
    void paintEvent(QPaintEvent *evento) override;

private:
    QString m_texto;
};
