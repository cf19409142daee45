#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// One stored model of UVE_MODELOS_DOC: its whole description ("[3] Citação"),
// which identifies it, the number and the name read back from it, and
// whether it is the default of its module and type.
struct TModeloDocumento
{
    QString Descricao;
    int Numero = 0;
    QString Nome;
    bool Padrao = false;

    // "Citação" or "Citação (Padrão)", as menus and lists show it.
    QString TextoExibido() const;
};

// The reusable texts of one module and document type (0 for petitions),
// shared by every user of the module. A new model is numbered by the count
// of models plus 1, so after a deletion a number may repeat; the models stay
// apart by their whole description. Database errors reach the caller as
// EBancoDados.
class TModelosDocumento
{
public:
    static constexpr int TamanhoDescricao = 30;

    TModelosDocumento(const QString &conexao, const QString &modulo, int tipo);

    // Ordered by number.
    QList<TModeloDocumento> Listar() const;
    // The model's RTF; empty when there is no such model.
    QByteArray Documento(const QString &descricao) const;
    // The RTF of the default model; empty when there is none.
    QByteArray DocumentoPadrao() const;

    // Inserts a model and gives its description: "[n] " followed by as much
    // of the name (trimmed) as fits in 30 characters. A blank name is
    // refused with "Nome não informado!".
    QString SalvarNovo(const QString &nome, const QByteArray &documento) const;
    void SalvarExistente(const QString &descricao, const QByteArray &documento) const;
    void Excluir(const QString &descricao) const;
    // That model becomes the only default of the module and type, in one
    // unit.
    void TornarPadrao(const QString &descricao) const;
    void RemoverPadrao() const;

    // "[12] Citação" gives 12 and "Citação": the integer between the first
    // "[" and the first "]" (0 when there is none) and what follows the
    // first blank.
    static int NumeroDoModelo(const QString &descricao);
    static QString NomeDoModelo(const QString &descricao);

private:
    QString FConexao;
    QString FModulo;
    int FTipo;
};
