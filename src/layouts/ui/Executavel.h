#pragma once

#include "Fabricas.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

class QProcess;
class QTimer;

// How a top-level window of the desktop is found by its caption, in place
// of the desktop's search (TExecutavel::LocalizarJanelaDesktop); 0 when
// there is none (yet). Registered by tests.
class ILocalizadorJanela : public IChamada<WId(const QString &caption)>
{
};

// Runs an outside program inside a widget of ours: starts it, waits for its
// top-level window (found by its caption), adopts that window into the host
// widget, keeps it sized to the host and ends the program when asked or
// when it goes.
//
// States: created (timer off) -> started (polling every 10 ms) -> adopted
// (timer off, Adotada()) -> ended (Fechar, or the destruction).
//
// Polling gives up after EsperaMaxima (30 s) without a window, or at once
// when the program ends before showing one: the program is ended and
// ErroExecutar fires, with the reason in MensagemErro().
class TExecutavel : public QObject
{
    Q_OBJECT

public:
    static constexpr int IntervaloBusca = 10;      // ms
    static constexpr int EsperaMaxima = 30000;     // ms

    // The desktop's search for a top-level window by its caption; 0 when
    // there is none (yet). It asks the X server (xcb) or Windows; another
    // window system has no list to ask and finds nothing. A registered
    // ILocalizadorJanela replaces it (tests: the offscreen platform has no
    // window list).
    static WId LocalizarJanelaDesktop(const QString &caption);

    // The host is AParent; its native handle is taken now.
    TExecutavel(QObject *AOwner, const QString &ANomeExe, const QString &ACaptionExe, QWidget *AParent);
    ~TExecutavel() override;

    // Starts AAplicacao with the arguments (no shell in between) and the
    // environment, writes AEntrada to its standard input and closes it, and
    // starts polling for its window.
    void Abrir(const QString &AAplicacao, const QStringList &AParametros, const QByteArray &AEntrada,
               const QProcessEnvironment &AAmbiente);
    // Moves the adopted window to 0,0 of the host with this size.
    void Redimensionar(int AWidth, int AHeight);
    // Ends the program: asks it to end, then kills it if it lingers.
    void Fechar();
    // The started program is running.
    bool ExecutavelAberto() const;

    bool Adotada() const { return FShow; }
    // The host's native handle (the number in the caption looked for).
    WId HandleParent() const { return FHandleParent; }
    QString NomeExe() const { return FNomeExe; }
    QString CaptionExe() const { return FCaptionExe; }
    // The started program's process id; 0 when none was started.
    qint64 IdProcesso() const;
    // The widget holding the adopted window, once adopted.
    QWidget *Container() const { return FContainer; }
    QString MensagemErro() const { return FMensagemErro; }

    // The wait for the window, in ms (tests shorten it).
    void DefinirEsperaMaxima(int ms) { FEsperaMaxima = ms; }

signals:
    void DepoisExecutar(QObject *sender);
    void ErroExecutar(QObject *sender);

private:
    void Buscar();
    void Adotar(WId janela);
    void Desistir(const QString &motivo);

    QString FNomeExe;
    QString FCaptionExe;
    QPointer<QWidget> FParent;
    WId FHandleParent = 0;
    WId FHandle = 0;
    QProcess *FProcesso = nullptr;
    bool FShow = false;
    QTimer *FTimer = nullptr;
    QElapsedTimer FEspera;
    int FEsperaMaxima = EsperaMaxima;
    QPointer<QWidget> FContainer;
    QString FMensagemErro;
};
