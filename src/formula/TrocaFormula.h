#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The formula exchange file: a formula's header and lines as fixed-width
// Windows-1252 text, each record ended by CR LF (the last one too).
//
//   header, 48 characters: "QELM2000FORMULA", the module padded to 4, the
//     kind in 2 digits, the table padded and cut to 25, the carnê type in
//     2 digits ("00" when there is none);
//   a line, 299 characters: the step in 4 digits, the result trimmed and
//     padded to 40, the expression trimmed and padded to 255.
//
// The file carries no code, name or validity: the importing database gives
// the code, and the name comes from the file's name.

struct TLinhaTroca {
    int Ordem = 0;
    QString Resultado;
    QString Expressao;
};

struct TFormulaTroca {
    QString Assinatura;
    QString Modulo;     // as it stands in the file, padded to 4
    int Tipo = -1;      // -1 when the field is not a number
    QString Tabela;     // trimmed
    int TipoCarne = -1; // -1 when the field is not a number
    QList<TLinhaTroca> Linhas;
};

// The file's bytes. A carnê type above 99 would read back as its first two
// digits, so it is refused (EKoltErro) instead of written.
QByteArray TrocaFormula_Gerar(const QString &modulo, int tipo, const QString &tabela,
                              std::optional<int> tipoCarne, const QList<TLinhaTroca> &linhas);

// Steps are numbered from 1 and written in 4 digits, so no formula has more
// lines than this.
constexpr int TrocaFormula_LinhasMaximas = 9999;
// The largest exchange file read: its header and TrocaFormula_LinhasMaximas
// lines (about 3 MB), with room to spare.
constexpr qint64 TrocaFormula_TamanhoMaximo = qint64(4) * 1024 * 1024;

// Reads a file's bytes: the header fields and the line records, skipping the
// blank ones; results and expressions come trimmed, as typed ones are stored.
// An empty file, a step that is not a whole number or more than
// TrocaFormula_LinhasMaximas lines throw EKoltErro.
TFormulaTroca TrocaFormula_Ler(const QByteArray &conteudo);

// The formula's name an imported file gives: its name without folder and
// without its extension.
QString TrocaFormula_NomeDoArquivo(const QString &caminho);

// Whether a formula of the module with that name exists, active or deleted;
// within the competence when one is given (a login without competence looks
// at every one).
bool TrocaFormula_JaCadastrada(const QString &modulo, const QString &nome, const QString &competencia);

// The seven conditions that refuse an import and their messages, in order
// (for ValidarCondicoes, caption "Importar Fórmula"). jaCadastrada: a formula
// of the module with that name exists (whatever its state); tributario: the
// running module is a tax module. The kinds and tables come from the loaded
// catalogue (Lista_TipoFormula, Lista_Regras).
struct TCondicoesImportacao {
    QList<bool> Condicoes;
    QStringList Mensagens;
};
TCondicoesImportacao TrocaFormula_Condicoes(const TFormulaTroca &arquivo, const QString &nome,
                                            const QString &modulo, bool jaCadastrada, bool tributario);

// Refuses the import when any condition holds: one ERecusa titled
// "Importar Fórmula" with the messages of all that hold, a line each.
void TrocaFormula_Validar(const TFormulaTroca &arquivo, const QString &nome, const QString &modulo,
                          bool jaCadastrada, bool tributario);
