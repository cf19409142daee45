/*
 * Turns a formula into the bytes of an exchange file and back, and decides whether a file read may
 * be imported. TrocaFormula_Gerar and TrocaFormula_Ler are two sides of one fixed-width layout, so
 * a width changed in one must change in the other. The reader stops only on an unusable structure;
 * a wrong signature, module, kind or table stays in the result for TrocaFormula_Validar to judge.
 * That check also needs the name taken from the path and the answer of the database lookup, which
 * the caller obtains first.
 */
#include "TrocaFormula.h"

#include "Banco.h"
#include "BancoSQL.h"
#include "Excecoes.h"
#include "FuncoesMatematicas.h"
#include "FuncoesTexto.h"
#include "VetorFormulas.h"
#include "Win1252.h"

#include <QFileInfo>

namespace {

// The reader takes exactly 15 characters for the signature, which is the length of this text.
const QString trocaf_Assinatura = QStringLiteral("QELM2000FORMULA");

// A whole number from a fixed field, or -1 when it is not one.
int trocaf_Numero(const QString &campo)
{
    bool ok = false;
    // Leading zeros do not matter: "07" in a file and "007" in a catalogue line both give 7, so
    // fields of different widths can be compared.
    const int valor = campo.trimmed().toInt(&ok);
    return ok ? valor : -1;
}

// Whether the module's catalogue holds the kind (Lista_TipoFormula lines are
// "MODULE;NNN;name").
bool trocaf_TipoExiste(const QString &modulo, int tipo)
{
    for (const QString &linha : Lista_TipoFormula()) {
        const QStringList campos = linha.split(u';');
        if (campos.size() >= 2 && campos.at(0) == modulo && trocaf_Numero(campos.at(1)) == tipo)
            return true;
    }
    return false;
}

// Whether a rule row of the module has the kind and exactly that table
// (rule rows start "MODULE;NNN;TABLE;").
bool trocaf_TabelaExiste(const QString &modulo, int tipo, const QString &tabela)
{
    for (const QString &linha : Lista_Regras()) {
        const QStringList campos = linha.split(u';');
        if (campos.size() >= 3 && campos.at(0) == modulo && trocaf_Numero(campos.at(1)) == tipo
            && campos.at(2).trimmed() == tabela)
            return true;
    }
    return false;
}

} // namespace

QByteArray TrocaFormula_Gerar(const QString &modulo, int tipo, const QString &tabela,
                              std::optional<int> tipoCarne, const QList<TLinhaTroca> &linhas)
{
    // An absent type is written as "00" and reads back as 0, not -1, so it passes the carnê
    // condition even in a tax module.
    const int carne = tipoCarne.value_or(0);
    if (carne > 99)
        throw EKoltErro(QStringLiteral("O tipo de carnê %1 não cabe no arquivo de exportação (máximo 99).")
                            .arg(carne));
    const QString espaco = QStringLiteral(" ");
    // The widths add up to 15 + 4 + 2 + 25 + 2 = 48, which puts the fields at 0, 15, 19, 21 and
    // 46, the offsets TrocaFormula_Ler uses.
    QString texto = trocaf_Assinatura + PadR(modulo, espaco, 4) + StrZero(tipo, 2, 0) + PadR(tabela, espaco, 25)
                    + StrZero(carne, 2, 0) + QStringLiteral("\r\n");
    for (const TLinhaTroca &linha : linhas) {
        // Here 4 + 40 + 255 = 299, so the result starts at 4 and the expression at 44.
        texto += StrZero(linha.Ordem, 4, 0) + PadR(linha.Resultado.trimmed(), espaco, 40)
                 + PadR(linha.Expressao.trimmed(), espaco, 255) + QStringLiteral("\r\n");
    }
    return ParaWin1252(texto);
}

TFormulaTroca TrocaFormula_Ler(const QByteArray &conteudo)
{
    // The records are walked in place: a file of blank lines costs no more
    // than its text.
    const QString texto = DeWin1252(conteudo);
    TFormulaTroca arquivo;
    qsizetype inicio = 0;
    // The bound includes the end of the text, so empty content still yields one record and reaches
    // the "vazio" error. After a final line break it yields one last empty record, which is
    // skipped as blank.
    for (qsizetype numero = 1; inicio <= texto.size(); ++numero) {
        qsizetype fim = texto.indexOf(u'\n', inicio);
        if (fim < 0)
            fim = texto.size();
        QStringView registro = QStringView(texto).sliced(inicio, fim - inicio);
        inicio = fim + 1;
        // Lines ended by LF alone are read too, since the CR is removed only where present.
        if (registro.endsWith(u'\r'))
            registro.chop(1);

        if (numero == 1) {
            if (registro.isEmpty())
                throw EKoltErro(QStringLiteral("O arquivo de fórmula está vazio."));
            // mid() clips at the end of the record, so a short header gives empty texts and -1 for
            // the numbers instead of failing here.
            arquivo.Assinatura = registro.mid(0, 15).toString();
            arquivo.Modulo = registro.mid(15, 4).toString();
            arquivo.Tipo = trocaf_Numero(registro.mid(19, 2).toString());
            arquivo.Tabela = registro.mid(21, 25).trimmed().toString();
            arquivo.TipoCarne = trocaf_Numero(registro.mid(46, 2).toString());
            continue;
        }
        // Blank records still advance numero, so the line number in an error matches the text, but
        // they do not count towards the limit.
        if (registro.trimmed().isEmpty())
            continue;
        if (arquivo.Linhas.size() == TrocaFormula_LinhasMaximas)
            throw EKoltErro(QStringLiteral("O arquivo de fórmula tem mais de %1 linhas.")
                                .arg(TrocaFormula_LinhasMaximas));
        bool ok = false;
        TLinhaTroca linha;
        linha.Ordem = registro.mid(0, 4).trimmed().toInt(&ok);
        if (!ok)
            throw EKoltErro(QStringLiteral("Passo inválido na linha %1 do arquivo de fórmula: \"%2\".")
                                .arg(numero)
                                .arg(registro.mid(0, 4)));
        linha.Resultado = registro.mid(4, 40).trimmed().toString();
        linha.Expressao = registro.mid(44, 255).trimmed().toString();
        arquivo.Linhas.append(linha);
    }
    return arquivo;
}

QString TrocaFormula_NomeDoArquivo(const QString &caminho)
{
    // Only the last extension goes: "dir/IPTU.2024.txt" gives "IPTU.2024".
    return QFileInfo(caminho).completeBaseName();
}

bool TrocaFormula_JaCadastrada(const QString &modulo, const QString &nome, const QString &competencia)
{
    // No stored name is longer than its column (Firebird even refuses to
    // compare with a longer value); such a name is refused by its own
    // condition.
    if (nome.size() > 25)
        return false;
    TConsulta c(AliasPadrao);
    // Only the fixed condition text is put in for %1; the values themselves are bound as
    // parameters.
    c.Preparar(QStringLiteral("SELECT CODIGO FROM UVE_FORMULAS_DE_CALCULO\n"
                              "WHERE MODULO = :MODULO AND NOME = :NOME%1")
                   .arg(competencia.isEmpty() ? QString() : QStringLiteral(" AND COMPETENCIA = :COMPETENCIA")));
    c.Vincular(QStringLiteral("MODULO"), modulo);
    c.Vincular(QStringLiteral("NOME"), nome);
    // Must follow the same test as the SQL above, so that the parameter is bound only when the
    // statement has it.
    if (!competencia.isEmpty())
        c.Vincular(QStringLiteral("COMPETENCIA"), competencia);
    c.Executar();
    return c.Proximo();
}

TCondicoesImportacao TrocaFormula_Condicoes(const TFormulaTroca &arquivo, const QString &nome,
                                            const QString &modulo, bool jaCadastrada, bool tributario)
{
    TCondicoesImportacao c;
    // True means refuse. Each entry pairs by position with the message at the same index below, so
    // both lists must be changed together. The module is compared padded because the file's field
    // is kept untrimmed.
    c.Condicoes = {
        arquivo.Assinatura != trocaf_Assinatura,
        arquivo.Modulo != PadR(modulo, QStringLiteral(" "), 4),
        nome.size() > 25,
        jaCadastrada,
        !trocaf_TipoExiste(modulo, arquivo.Tipo),
        !trocaf_TabelaExiste(modulo, arquivo.Tipo, arquivo.Tabela),
        arquivo.TipoCarne < 0 && tributario,
    };
    c.Mensagens = {
        QStringLiteral("Arquivo não é um arquivo de fórmulas válido!"),
        QStringLiteral("Arquivo de fórmula não pertence a este sistema!"),
        QStringLiteral("Nome da fórmula inválido!"),
        QStringLiteral("Fórmula %1 já cadastrada!").arg(nome),
        QStringLiteral("Tipo da fórmula %1 inválido!").arg(nome),
        QStringLiteral("Tabela em uso na fórmula %1 inválida!").arg(nome),
        QStringLiteral("Tipo de carnê da fórmula %1 inválido!").arg(nome),
    };
    return c;
}

void TrocaFormula_Validar(const TFormulaTroca &arquivo, const QString &nome, const QString &modulo,
                          bool jaCadastrada, bool tributario)
{
    const TCondicoesImportacao c = TrocaFormula_Condicoes(arquivo, nome, modulo, jaCadastrada, tributario);
    // All refusals are gathered before throwing, so the user sees every problem of the file at
    // once.
    QStringList recusas;
    for (qsizetype i = 0; i < qMin(c.Condicoes.size(), c.Mensagens.size()); ++i) {
        if (c.Condicoes.at(i))
            recusas.append(c.Mensagens.at(i));
    }
    if (!recusas.isEmpty())
        throw ERecusa(QStringLiteral("Importar Fórmula"), recusas.join(u'\n'));
}
