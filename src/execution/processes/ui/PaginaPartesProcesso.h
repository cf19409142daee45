#pragma once

#include "Fabricas.h"

#include <QString>
#include <QWidget>

#include <functional>

class QComboBox;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QToolButton;
class TConjuntoDados;
class TGradeKolt;

// The timeline of an electronic process, which the electronic filing
// provides: embedded in the parent with the window as owner. Until it is
// registered nothing is embedded.
class ITimelineExecucao
    : public IChamada<void(QWidget *dono, QWidget *pai, const QString &processo, int execucao)>
{
};

// "Partes e Arquiv&os" of the process window: the petitions of the process
// in petition lots with their printing ("Petição Manual"), the electronic
// timeline and the parties of an electronic process with their movements
// and the registry corrections "Adicionar" and "Remover".
class TPaginaPartesProcesso : public QWidget
{
    Q_OBJECT

public:
    explicit TPaginaPartesProcesso(QWidget *pai = nullptr);

    // Opens the page on the process (processo: its number as the list
    // shows it). False, with the message shown, when the process has no
    // petition and is not electronic: the window goes back to its list.
    bool Abrir(int execucao, const QString &processo);

    // The actions.
    void AdicionarParte();
    void RemoverParte();
    void VisualizarSelecionada();
    void ImprimirTodas();

    // How the person is chosen (the taxpayer picker; a test scripts it):
    // 0 when none was chosen.
    void DefinirEscolhaPessoa(std::function<int()> escolha) { FEscolherPessoa = std::move(escolha); }

    QTabWidget *pcPartes = nullptr;
    QWidget *tsPeticaoManual = nullptr;
    QWidget *tsEletronico = nullptr;
    QWidget *tsPartes = nullptr;
    TGradeKolt *grdPeticoes = nullptr;
    QSpinBox *edCopias = nullptr;
    QComboBox *cbImpressoras = nullptr;
    QToolButton *btImprimir = nullptr;
    TGradeKolt *grdPartes = nullptr;
    TGradeKolt *grdMovimentos = nullptr;
    QPushButton *btAdicionar = nullptr;
    QPushButton *btRemover = nullptr;

    TConjuntoDados *Peticoes() const { return FPeticoes; }
    TConjuntoDados *Partes() const { return FPartes; }
    TConjuntoDados *Movimentos() const { return FMovimentos; }

private:
    void Montar();
    QWidget *MontarPeticoes();
    QWidget *MontarPartes();
    void AtualizarPartes();
    void PreencherImpressoras();
    void Mostrar(int aba, bool visivel);
    void ImprimirPeticoes(bool todas);
    bool Confirmar(const QString &texto, const QString &titulo) const;
    // The process window holding the page: the timeline's owner.
    QWidget *JanelaDona() const;

    int FExecucao = 0;
    std::function<int()> FEscolherPessoa;
    TConjuntoDados *FPeticoes = nullptr;
    TConjuntoDados *FPartes = nullptr;
    TConjuntoDados *FMovimentos = nullptr;
};
