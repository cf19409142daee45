/*
 * Turns a layout's parameter lines into a one-row table. ProcessaParametros parses each line, has
 * LerVariaveis settle its type, size and starting text, and MontarParametros convert that text to
 * the value its editor needs. The list of rows is the state these steps share: the dialog receives
 * it whole, and only afterwards do its rows become fields and values. The table is emptied at the
 * start and filled at the end, so a cancel or an unknown type leaves it closed and without fields.
 */
#include "ParametrosUsuario.h"

#include "Banco.h"
#include "BancoSQL.h"
#include "ConjuntoDados.h"
#include "Dialeto.h"
#include "Excecoes.h"
#include "FuncoesDatas.h"
#include "FuncoesMatematicas.h"
#include "Info.h"
#include "JanelasImpressao.h"
#include "RelatoriosEspecificos.h"

#include <QDate>
#include <QDateTime>

namespace {

// A number typed the Brazilian way ("1.234,56") or the plain way ("1234.56");
// 0 when it is neither.
double parusu_Numero(const QString &texto)
{
    return NumeroDigitado(texto).value_or(0);
}

int parusu_Inteiro(const QString &texto)
{
    bool ok = false;
    // toInt takes no separators: "1.234" and "12,5" give 0, as does a number beyond the int range.
    const int valor = texto.trimmed().toInt(&ok);
    return ok ? valor : 0;
}

// A date of the short date format; an invalid text gives the zero date.
QDate parusu_Data(const QString &texto)
{
    const QDate data = QDate::fromString(texto.trimmed(), QStringLiteral("dd/MM/yyyy"));
    return data.isValid() ? data : QDate(1899, 12, 30);
}

// An untouched date mask, with or without the blanks of the year; compared untrimmed, since the
// blanks are part of it.
bool parusu_MascaraDataVazia(const QString &texto)
{
    return texto == QLatin1String("  /  /    ") || texto == QLatin1String("  /  /");
}

TCampo parusu_Campo(const TLinhaParametroUsuario &linha)
{
    switch (linha.Editor) {
    case TEditorParametro::Texto:
        return NovoCampo(linha.Nome, QMetaType::QString, linha.Descricao, true, linha.Tamanho);
    case TEditorParametro::Memo:
        return NovoCampo(linha.Nome, QMetaType::QString, linha.Descricao, true, 80);
    case TEditorParametro::Data:
        return NovoCampo(linha.Nome, QMetaType::QDateTime, linha.Descricao);
    case TEditorParametro::Logico:
        return NovoCampo(linha.Nome, QMetaType::QString, linha.Descricao, true, 1);
    case TEditorParametro::Inteiro:
        return NovoCampo(linha.Nome, QMetaType::Int, linha.Descricao);
    case TEditorParametro::Moeda: {
        TCampo campo = NovoCampo(linha.Nome, QMetaType::Double, linha.Descricao);
        campo.FormatoExibicao = linha.Formato;
        return campo;
    }
    case TEditorParametro::Nenhum:
        break;
    }
    throw EKoltErro(QStringLiteral("O parâmetro \"%1\" do relatório tem o tipo \"%2\", que não é C, D, L, M nem N.")
                        .arg(linha.Nome, linha.Tipo));
}

QVariant parusu_ValorDoCampo(const TLinhaParametroUsuario &linha)
{
    // The row holds a QDate but its field is a date-time, so the value becomes midnight of that
    // day.
    if (linha.Editor == TEditorParametro::Data)
        return QDateTime(linha.Valor.toDate(), QTime(0, 0));
    return linha.Valor;
}

} // namespace

// The arguments are both input and result. With a variable name the caller's default is dropped
// and the table's row decides; when no row is found, type, size, decimals and value stay as
// passed. Without a name, the type alone gives the starting value, which a non-empty default then
// replaces.
void LerVariaveis(QString &ANomeVariavel, QString &AValorDefault, int &ADecimais, int &ATamanho, QString &AValor,
                  QString &ATipo)
{
    if (!ANomeVariavel.isEmpty()) {
        AValorDefault.clear();
        const TDialeto dialeto = TDialeto::DaConexao(AliasPadrao);
        QString sql = QStringLiteral("select TIPO, TAMANHO, CONTEUDO from UVE_VARIAVEIS "
                                     "where MODULO = %1 and VARIAVEL = %2")
                          .arg(dialeto.TextoVinculado(QStringLiteral(":MODULO"), 20),
                               dialeto.TextoVinculado(QStringLiteral(":VARIAVEL"), 200));
        if (!Info.Competencia.isEmpty())
            sql += QStringLiteral(" and COMPETENCIA = %1").arg(dialeto.TextoVinculado(QStringLiteral(":COMPETENCIA"), 200));
        TConsulta consulta(AliasPadrao);
        consulta.Preparar(sql);
        consulta.Vincular(QStringLiteral("MODULO"), Info.Modulo);
        consulta.Vincular(QStringLiteral("VARIAVEL"), ANomeVariavel);
        // Bound under the same condition that added the placeholder to the text; the two tests
        // must stay alike.
        if (!Info.Competencia.isEmpty())
            consulta.Vincular(QStringLiteral("COMPETENCIA"), Info.Competencia);
        consulta.Executar();
        if (consulta.Proximo()) {
            const QString tipo = consulta.Valor(0).toString().trimmed().left(1).toUpper();
            ATipo = (tipo == QLatin1String("D") || tipo == QLatin1String("I") || tipo == QLatin1String("M"))
                        ? QStringLiteral("N")
                        : tipo;
            ATamanho = consulta.Valor(1).toInt();
            // A null size also reads as 0 and becomes 100.
            if (ATamanho == 0)
                ATamanho = 100;
            ADecimais = 0;
            AValor = consulta.Valor(2).toString();
        }
    } else if (ATipo == QLatin1String("C")) {
        AValor.clear();
    } else if (ATipo == QLatin1String("D")) {
        AValor = ServerToday().toString(QStringLiteral("dd/MM/yyyy"));
    } else if (ATipo == QLatin1String("L")) {
        AValor = QStringLiteral("N");
    } else if (ATipo == QLatin1String("N")) {
        AValor = QStringLiteral("0");
    }
    // A blank date mask counts as no default, so the server's date set above stays.
    if (!AValorDefault.isEmpty() && !(ATipo == QLatin1String("D") && parusu_MascaraDataVazia(AValorDefault)))
        AValor = AValorDefault;
}

void MontarParametros(QList<TLinhaParametroUsuario> &linhas, const QString &ATipo, const QString &ADescricao, bool Visivel,
                      int ATamanho, int ADecimais, const QString &AValor, const QString &ANomeParam)
{
    TLinhaParametroUsuario linha;
    linha.Nome = ANomeParam;
    linha.Descricao = ADescricao;
    linha.Tipo = ATipo;
    linha.Tamanho = ATamanho;
    linha.Decimais = ADecimais;
    linha.Visivel = Visivel;
    if (ATipo == QLatin1String("C")) {
        linha.Editor = ATamanho >= 256 ? TEditorParametro::Memo : TEditorParametro::Texto;
        linha.Valor = AValor;
    } else if (ATipo == QLatin1String("D")) {
        linha.Editor = TEditorParametro::Data;
        linha.Valor = parusu_Data(AValor);
    } else if (ATipo == QLatin1String("L")) {
        linha.Editor = TEditorParametro::Logico;
        // Only an exact "S" is yes; "s" or an empty text gives "N".
        linha.Valor = AValor == QLatin1String("S") ? QStringLiteral("S") : QStringLiteral("N");
    } else if (ATipo == QLatin1String("M") || ATipo == QLatin1String("N")) {
        if (ADecimais <= 0) {
            linha.Editor = TEditorParametro::Inteiro;
            linha.Valor = parusu_Inteiro(AValor);
        } else {
            linha.Editor = TEditorParametro::Moeda;
            // Two decimals give ",0.00"; "1.234,56" is then held as 1234.56.
            linha.Formato = QStringLiteral(",0.") + QString(ADecimais, QLatin1Char('0'));
            linha.Valor = parusu_Numero(AValor);
        }
    } else {
        // The editor stays Nenhum: the row is still listed, and parusu_Campo throws for it once
        // the fields are built.
        linha.Valor = AValor;
    }
    linhas.append(linha);
}

bool ProcessaParametros(const QStringList &Param, TConjuntoDados &Tabela, bool LoadOnly)
{
    Tabela.Fechar();
    Tabela.RemoverCampos();

    QList<TLinhaParametroUsuario> linhas;
    int visiveis = 0;
    for (const QString &linha : LinhasUserPar(Param)) {
        // Everything after the first "=" is the value, later ones included; without one, indexOf
        // gives -1 and the whole line is taken.
        const QString valorLinha = linha.mid(linha.indexOf(QLatin1Char('=')) + 1);
        TUserPar p = LerUserPar(valorLinha);
        QString valor = valorLinha;
        LerVariaveis(p.NomeVariavel, p.ValorDefault, p.Decimais, p.Tamanho, valor, p.Tipo);
        // The previous value wins over the default and the variable's content, so it must be
        // applied after LerVariaveis.
        if (!p.ValorAnterior.isEmpty())
            valor = p.ValorAnterior;
        MontarParametros(linhas, p.Tipo, p.Descricao, p.Visivel, p.Tamanho, p.Decimais, valor, p.Nome);
        if (p.Visivel)
            ++visiveis;
    }

    // A layout without parameters leaves the table closed and without
    // fields: there is nothing for it to read.
    if (linhas.isEmpty())
        return true;
    // Hidden rows go along in the list; with none visible nobody is asked and the starting values
    // are used.
    if (visiveis > 0 && !LoadOnly && !JanelasImpressao()->ParametrosUsuario(linhas))
        return false;

    // Every field is known before the table changes, so that a parameter
    // of an unknown type leaves it closed and empty.
    QList<TCampo> campos;
    for (const TLinhaParametroUsuario &linha : linhas)
        campos.append(parusu_Campo(linha));
    for (const TCampo &campo : campos)
        Tabela.AdicionarCampo(campo);
    Tabela.CriarDados();
    Tabela.Adicionar();
    for (const TLinhaParametroUsuario &linha : linhas)
        Tabela.DefinirValor(linha.Nome, parusu_ValorDoCampo(linha));
    Tabela.Gravar();
    return true;
}
