#pragma once

#include "ConjuntoDados.h"
#include "PaginasPreparadas.h"

#include <QByteArray>
#include <QString>

#include <memory>

// The carnê print layouts of a module (UVE_LAYOUT_CARNES): a description,
// where the layout is applied and the layout document whole. Changing
// anything needs KOLT_GERE_CARNE (ERecusa otherwise); reading and printing
// do not. Writes on AliasPadrao with bound values.
class TLayoutsCarne
{
public:
    explicit TLayoutsCarne(const QString &modulo);

    // CODIGO, DESCRICAO, APLICACAO of the module's layouts by description.
    TConjuntoDados &Lista() { return FLista; }
    void AbrirLista();

    // Whether the user may change the layouts.
    static bool PodeAlterar();

    // Writes a new layout (codigo 0: the next code, drawn in the unit that
    // writes it) or renames one; returns its code. An empty description is
    // refused ("Especificar uma Descrição para o Relatório").
    int Salvar(int codigo, const QString &descricao, const QString &aplicacao);
    void Excluir(int codigo);
    // "Cópia de " and the description, cut to the column's 40 characters,
    // with the application and the document; returns the new code.
    int Copiar(int codigo);

    // The stored document, as it is (empty: never designed).
    QByteArray Relatorio(int codigo) const;
    void GravarRelatorio(int codigo, const QByteArray &relatorio);
    // The stored bytes into the file, unchanged.
    void Exportar(int codigo, const QString &arquivo) const;
    // The file's bytes as the layout's document, once they read as a layout
    // of the engine's format (the engine's message otherwise; nothing
    // changes). The file is read through the reader of outside files: a
    // pipe, a device or a file above TamanhoMaximoLayout is refused
    // (EArquivoRecusado).
    void Importar(int codigo, const QString &arquivo);

    // The layout's pages over the data sets it prints (the master first).
    // A layout never designed: ERecusa "Não existe Leiaute Cadastrado"; a
    // document the engine cannot read: its message. The layout's user
    // variables are evaluated with the built-in functions and AnosAcordo,
    // Linha033, Barra033 and Numero033; "BARRA=" fills the barcodes.
    TPaginasPreparadas Preparar(int codigo, const QList<std::pair<QString, TConjuntoDados *>> &conjuntos) const;

    // The session data set and the module's parameters, as the layouts
    // name them.
    TConjuntoDados &Sessao() { return FSessao; }
    TConjuntoDados &ParametrosModulo() { return FParametros; }
    void PrepararConjuntos();

private:
    void ExigirDireito() const;

    QString FModulo;
    TConjuntoDados FLista;
    TConjuntoDados FSessao;
    TConjuntoDados FParametros;
};
