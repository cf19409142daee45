#pragma once

#include "PegarPessoa.h"

#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>

class QComboBox;
class QLineEdit;
class QPushButton;
class TConjuntoDados;
class TGradeKolt;

// The person picker: a field choice ("Código", "Nome", "Documento",
// "Pesquisar Todos"), a value, and the persons found with their kind and
// main document. The rows found stay while the window lives (a kept
// window shows them again on the next call).
class TF_Seleciona_Pessoa : public QDialog, public IJanelaSelecaoPessoa
{
    Q_OBJECT

public:
    explicit TF_Seleciona_Pessoa(QWidget *pai = nullptr);
    ~TF_Seleciona_Pessoa() override;

    bool Exibir(const TPedidoSelecaoPessoa &pedido, TEscolhaPessoa &escolha) override;

    // Prepares the window for a call without showing it (Exibir does this
    // and then runs it modally).
    void Preparar(const TPedidoSelecaoPessoa &pedido);
    // What the window hands back: the current row and the collected lists.
    TEscolhaPessoa Escolha() const;

    void Localizar();
    void SelecionaClick();

    QComboBox *cbCampo = nullptr;
    QLineEdit *edValor = nullptr;
    QPushButton *btLocalizar = nullptr;
    QPushButton *btSeleciona = nullptr;
    QPushButton *btCancelar = nullptr;
    TGradeKolt *Grade = nullptr;
    TConjuntoDados *Pessoas() const { return FPessoas; }
    int UltimoRef() const { return FUltimoRef; }

private:
    // A person found, as the list keeps it.
    struct TLinhaPessoa
    {
        int Codigo = 0;
        QString Nome;
        QString Tipo;
        QString TipoDoc;
        QString Documento;
    };

    void CampoMudou();
    void ValorMudou();
    void MostrarLinhas(const QString &filtro);
    void Posicionar(int codigo);

    TPedidoSelecaoPessoa FPedido;
    QStringList FPersonal;
    QList<TLinhaPessoa> FLinhas;
    TConjuntoDados *FPessoas = nullptr;
    TVariosRegistros FVariasPessoas;
    int FUltimoRef = -1;
};
