/*
 * Turns a field, an operator and a value into one piece of a filter, both as SQL and as text to
 * show, and reads such a shown value back. TipoValor settles the kind of value, Operadores gives
 * the operators of that kind, and Montar joins column, operator and value. An operator travels as
 * its position in its list, so the order of the lists is shared by Montar, ValorDaPeca and the
 * Operador... tests. Value tables and lookups are read from FConstrutor at each call. Values that
 * do not fit are refused with EErroConversao.
 */
#include "CondicoesFiltro.h"

#include "Banco.h"
#include "BancoSQL.h"
#include "ConjuntoDados.h"
#include "Dialeto.h"
#include "Excecoes.h"
#include "FuncoesDB.h"
#include "FuncoesMatematicas.h"
#include "FuncoesTexto.h"
#include "TabelasModulo.h"

#include <QLocale>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace {

const QString condf_FormatoData = QStringLiteral("dd/MM/yyyy");

// These six take positions 0 to 5 in the text, number and date lists, which append their own after
// them. Adding or moving one here shifts the fixed positions tested further down.
QList<TOperadorFiltro> condf_Comparacoes()
{
    return {{QStringLiteral("Igual a"), QStringLiteral("=")},          {QStringLiteral("Maior que"), QStringLiteral(">")},
            {QStringLiteral("Menor que"), QStringLiteral("<")},        {QStringLiteral("Diferente de"), QStringLiteral("<>")},
            {QStringLiteral("Maior ou Igual"), QStringLiteral(">=")}, {QStringLiteral("Menor ou Igual"), QStringLiteral("<=")}};
}

// The items of a list as the dialog shows it: "('A','B')" or "(15,3)".
QString condf_ListaApresentada(const QStringList &itens, bool numeros)
{
    QStringList partes;
    // Numbers are written without quotes, so they must already be in SQL form; Montar passes them
    // through ItemDaLista first.
    for (const QString &item : itens)
        partes.append(numeros ? item : TextoLiteralSQL(item));
    return u'(' + partes.join(u',') + u')';
}

// The reverse of condf_ListaApresentada for texts: the quoted items between
// the parentheses. Throws when the text is not such a list.
QStringList condf_LerListaTextos(const QString &texto)
{
    const QString corpo = texto.trimmed();
    if (!corpo.startsWith(u'(') || !corpo.endsWith(u')'))
        throw EErroConversao(QStringLiteral("Lista de valores inválida."));
    QStringList itens;
    qsizetype i = 1;
    // The position of the closing parenthesis, where reading stops. "()" gives fim = 1, so the
    // loop does not run and the list is empty.
    const qsizetype fim = corpo.size() - 1;
    while (i < fim) {
        if (corpo.at(i) != u'\'')
            throw EErroConversao(QStringLiteral("Lista de valores inválida."));
        QString item;
        ++i;
        for (;;) {
            if (i >= fim)
                throw EErroConversao(QStringLiteral("Lista de valores inválida."));
            if (corpo.at(i) == u'\'') {
                // A doubled quote inside an item stands for one quote: ('A','D''B') gives the
                // items A and D'B. The test against fim keeps the closing parenthesis out of the
                // look-ahead.
                if (i + 1 < fim && corpo.at(i + 1) == u'\'') {
                    item += u'\'';
                    i += 2;
                    continue;
                }
                ++i;
                break;
            }
            item += corpo.at(i++);
        }
        itens.append(item);
        // After an item comes either the end of the list or a comma, which is consumed here;
        // anything else is refused.
        if (i < fim && corpo.at(i++) != u',')
            throw EErroConversao(QStringLiteral("Lista de valores inválida."));
    }
    return itens;
}

double condf_LerNumero(const QString &texto)
{
    const std::optional<double> numero = NumeroDigitado(texto);
    if (!numero)
        throw EErroConversao(QStringLiteral("Valor numérico inválido: %1").arg(texto));
    return *numero;
}

// The refusal of a list item that is not a number, naming it (cut short:
// a pasted text may be long).
QString condf_ItemNaoNumerico(const QString &item)
{
    constexpr qsizetype maximo = 40;
    const QString mostrado = item.size() > maximo ? item.left(maximo) + QStringLiteral("...") : item;
    return QStringLiteral("O item \"%1\" da lista não é um número.\n\nEscreva os números com ponto decimal (ex.: -3 "
                          "ou 1.5); vírgulas, espaços e quebras de linha separam os itens.")
        .arg(mostrado);
}

// Gives a quoted literal with the month first: 15/03/2024 with "00:00:00" becomes '03/15/2024
// 00:00:00'. This is the form sent in SQL, unlike condf_FormatoData, which is the one shown.
QString condf_DataHora(const QDate &data, const QString &hora)
{
    return TextoLiteralSQL(data.toString(QStringLiteral("MM/dd/yyyy")) + u' ' + hora);
}

} // namespace

// ---- Operator lists

QList<TOperadorFiltro> CondicoesCaracter(TConstrutorDeFiltro::TModo modo)
{
    QList<TOperadorFiltro> lista = condf_Comparacoes();
    // Positions 6 to 15 exist only in SQL mode: 6 to 11 are the Like forms, 12 and 13 the null
    // tests, 14 and 15 the lists. OperadorLike, OperadorVazio and OperadorLista repeat these
    // numbers.
    if (modo == TConstrutorDeFiltro::moSQL) {
        lista += {{QStringLiteral("Começa com"), QStringLiteral(" Like ")},
                  {QStringLiteral("Contenha"), QStringLiteral(" Like ")},
                  {QStringLiteral("Termina com"), QStringLiteral(" Like ")},
                  {QStringLiteral("Não Começa com"), QStringLiteral(" not Like ")},
                  {QStringLiteral("Não Contenha"), QStringLiteral(" not Like ")},
                  {QStringLiteral("Não Termina com"), QStringLiteral(" not Like ")},
                  {QStringLiteral("Está vazio"), QStringLiteral(" is null ")},
                  {QStringLiteral("Não está vazio"), QStringLiteral(" is not null ")},
                  {QStringLiteral("Está em"), QStringLiteral(" in ")},
                  {QStringLiteral("Não está em"), QStringLiteral(" not in ")}};
    }
    return lista;
}

QList<TOperadorFiltro> CondicoesNumero(TConstrutorDeFiltro::TModo modo)
{
    QList<TOperadorFiltro> lista = condf_Comparacoes();
    // For numbers the lists come right after the comparisons, at 6 and 7, the same numbers that
    // mean Like for texts.
    if (modo == TConstrutorDeFiltro::moSQL) {
        lista += {{QStringLiteral("Está em"), QStringLiteral(" in ")},
                  {QStringLiteral("Não está em"), QStringLiteral(" not in ")}};
    }
    return lista;
}

QList<TOperadorFiltro> CondicoesData()
{
    QList<TOperadorFiltro> lista = condf_Comparacoes();
    // Must remain the last entry, because OperadorVazio recognises it as size() - 1.
    lista.append({QStringLiteral("Nula"), QStringLiteral(" is null ")});
    return lista;
}

QList<TOperadorFiltro> CondicoesLogico()
{
    return {{QStringLiteral("Igual a"), QStringLiteral("=")}, {QStringLiteral("Diferente de"), QStringLiteral("<>")}};
}

QList<TOperadorFiltro> CondicoesTabelaExterna()
{
    return CondicoesLogico();
}

QList<TOperadorFiltro> CondicoesLookup()
{
    return {{QStringLiteral("Igual a"), QStringLiteral("=")},
            {QStringLiteral("Diferente de"), QStringLiteral("<>")},
            {QStringLiteral("Vazio"), QStringLiteral(" IS NULL ")},
            {QStringLiteral("Preenchido"), QStringLiteral(" IS NOT NULL ")}};
}

// Looks at the position alone, so it has a meaning only for text fields: 6 is also "Está em" for a
// number and "Nula" for a date.
bool OperadorLike(int operador)
{
    return operador >= 6 && operador <= 11;
}

// Tells the operators that take no value. Montar then leaves the value parts empty, and
// ValorDaPeca returns a default value without reading the text.
bool OperadorVazio(TTipoValorFiltro tipo, int operador)
{
    switch (tipo) {
    case TTipoValorFiltro::Texto:
        return operador == 12 || operador == 13;
    case TTipoValorFiltro::Data:
        return operador == CondicoesData().size() - 1;
    case TTipoValorFiltro::LookUp:
        return operador == 2 || operador == 3;
    default:
        return false;
    }
}

bool OperadorLista(TTipoValorFiltro tipo, int operador)
{
    if (tipo == TTipoValorFiltro::Texto)
        return operador == 14 || operador == 15;
    if (tipo == TTipoValorFiltro::Numero)
        return operador == 6 || operador == 7;
    return false;
}

// ---- Value lists

QString ItemDaLista(const QString &entrada, bool numeros)
{
    // Blank items come back empty rather than refused, and the callers for lists drop them.
    const QString item = entrada.trimmed();
    if (!numeros || item.isEmpty())
        return item;
    static const QRegularExpression forma(QStringLiteral("^[+-]?[0-9]+(\\.[0-9]+)?$"));
    bool ok = false;
    const double numero = forma.match(item).hasMatch() ? QLocale::c().toDouble(item, &ok) : 0;
    // A run of digits too large for a double is refused too, since an infinite value could not be
    // written as an SQL number.
    if (!ok || !std::isfinite(numero))
        throw EErroConversao(condf_ItemNaoNumerico(item));
    return NumeroSQL(numero);
}

// Splits a typed or pasted text at commas and white space, in a single pass. Double quotes switch
// that splitting off and are themselves dropped: "Ana Maria",Rui gives Ana Maria and Rui. A quote
// left open takes the rest of the text into its item.
QStringList ItensDaLista(const QString &texto, bool numeros)
{
    QStringList brutos;
    QString atual;
    bool entreAspas = false;
    bool temItem = false;
    for (const QChar c : texto) {
        if (c == u'"') {
            entreAspas = !entreAspas;
            temItem = true;
            continue;
        }
        // temItem is false between neighbouring separators, so "1,  2" gives two items and no
        // empty one in the middle.
        if (!entreAspas && (c == u',' || c.isSpace())) {
            if (temItem)
                brutos.append(atual);
            atual.clear();
            temItem = false;
            continue;
        }
        atual += c;
        temItem = true;
    }
    if (temItem)
        brutos.append(atual);
    QStringList itens;
    for (const QString &bruto : brutos) {
        // Items are trimmed here even when quoted, and one that is blank after that is left out,
        // as with "".
        const QString item = ItemDaLista(bruto, numeros);
        if (!item.isEmpty())
            itens.append(item);
    }
    return itens;
}

QString NumeroSQL(double numero)
{
    // The C locale gives a decimal point and no group separators, and format 'f' avoids an
    // exponent; the shortest form keeps 1.5 as "1.5" and 15 as "15".
    return QLocale::c().toString(numero, 'f', QLocale::FloatingPointShortest);
}

// ---- Declarations

QList<TEntradaTabelaFiltro> TDeclaracoesFiltro::Tabela(const QString &nome) const
{
    // Collects each entry declared under the name, in declaration order; an entry with fewer than
    // four parts is skipped. No match gives an empty list, which TipoValor takes as a missing
    // source.
    QList<TEntradaTabelaFiltro> entradas;
    for (const QString &texto : FConstrutor.ListaTabelas) {
        // The real value may hold ";" (a predicate): it is all after the third.
        const QStringList partes = texto.split(u';');
        if (partes.size() < 4 || partes[0] != nome)
            continue;
        TEntradaTabelaFiltro entrada;
        entrada.Nome = partes[0];
        entrada.ValorApres = partes[1];
        entrada.Tipo = partes[2].isEmpty() ? QChar(u'C') : partes[2].at(0).toUpper();
        entrada.ValorReal = partes.mid(3).join(u';');
        entradas.append(entrada);
    }
    return entradas;
}

// The first declaration under the name wins. Without one, the result has an empty Nome, which is
// what TipoValor tests.
TEntradaLookUpFiltro TDeclaracoesFiltro::LookUp(const QString &nome) const
{
    for (const TLookUpFiltro &lookup : FConstrutor.ListaLookUp) {
        const QStringList partes = lookup.Entrada.split(u';');
        if (partes.size() < 4 || partes[0] != nome)
            continue;
        TEntradaLookUpFiltro entrada;
        entrada.Nome = partes[0];
        entrada.CampoApres = partes[1];
        entrada.CampoRetorno = partes[2];
        entrada.Tipo = partes[3].isEmpty() ? QChar(u'C') : partes[3].at(0).toUpper();
        entrada.Dados = lookup.Dados;
        return entrada;
    }
    return {};
}

TTipoValorFiltro TDeclaracoesFiltro::TipoValor(const TCampoFiltro &campo) const
{
    // A value table serves any type but dates, a lookup texts and numbers.
    // A field whose source is missing or does not fit its type is typed by
    // the clerk, as one without a source is (a condition without a value
    // would not be SQL).
    const QChar tipo = campo.Tipo.toUpper();
    // The text "nil" marks a field without an outside source. When a value table and a lookup
    // share the name, the table is tried first, and a lookup on a logical field is passed over in
    // favour of yes or no.
    if (campo.TabelaExterna != QStringLiteral("nil")) {
        if (tipo != u'D' && !Tabela(campo.TabelaExterna).isEmpty())
            return TTipoValorFiltro::TabelaValores;
        if ((tipo == u'C' || tipo == u'N') && !LookUp(campo.TabelaExterna).Nome.isEmpty())
            return TTipoValorFiltro::LookUp;
    }
    if (tipo == u'C')
        return TTipoValorFiltro::Texto;
    if (tipo == u'N')
        return TTipoValorFiltro::Numero;
    if (tipo == u'D')
        return TTipoValorFiltro::Data;
    if (tipo == u'L' || tipo == u'S')
        return TTipoValorFiltro::Logico;
    return TTipoValorFiltro::Nenhum;
}

QList<TOperadorFiltro> TDeclaracoesFiltro::Operadores(const TCampoFiltro &campo) const
{
    switch (TipoValor(campo)) {
    case TTipoValorFiltro::Texto:
        return CondicoesCaracter(FConstrutor.Mode());
    case TTipoValorFiltro::Numero:
        return CondicoesNumero(FConstrutor.Mode());
    case TTipoValorFiltro::Data:
        return CondicoesData();
    case TTipoValorFiltro::Logico:
        return CondicoesLogico();
    case TTipoValorFiltro::TabelaValores:
        return CondicoesTabelaExterna();
    case TTipoValorFiltro::LookUp:
        return CondicoesLookup();
    case TTipoValorFiltro::Nenhum:
        break;
    }
    return {};
}

// The column as the condition names it. A sub-dictionary field is tested
// inside a sub-select of its table for the record's current row; on
// PostgreSQL text comparisons take the column without accents or case
// (only the column: the sub-select around it stays as it is).
QString TDeclaracoesFiltro::ParteCampo(const TCampoFiltro &campo, bool comparacaoTexto) const
{
    // The wrapped column keeps the blank the wrapping has always had inside
    // ("lower(unaccent(NOME ))"); unwrapped, the blank goes.
    const QString coluna = comparacaoTexto ? AjustaFiltroCampo(campo.NomeCampo + u' ').trimmed() : campo.NomeCampo;
    if (campo.TabelaSubDic.isEmpty())
        return coluna;
    // A field without Competencia is linked through "referencial", any other through the column
    // that DicCamposLink() names.
    const QString ligacao = campo.Competencia.isEmpty() ? QStringLiteral("referencial")
                                                        : DicCamposLink().Campo_Dados_Link;
    // The record passes when the sub-select finds its own reference again; if no row meets the
    // condition it yields null, and the comparison fails. Two parentheses are left open here, and
    // Montar closes them after the value.
    return QStringLiteral("( a.%1 = (select X_DIC.ref_origem from %2 X_DIC where X_DIC.ref_origem = a.%1 and "
                          "(X_DIC.ATIVO IN (0, 1) ) AND (X_DIC.ID_USUARIO IS NULL) AND (X_DIC.DT_ALTERACAO IS NULL) "
                          "and %3 ")
        .arg(NomeSQL(ligacao), NomeSQL(campo.TabelaSubDic), coluna);
}

// Checks the choice, works out value and operator by kind of value, and assembles both lines at
// the end. The operator position must come from the list Operadores gives for this same field; in
// another list the same number may mean something else or be out of range, which is refused.
TPecaFiltro TDeclaracoesFiltro::Montar(const TCampoFiltro &campo, int operador, const TValorFiltro &valor) const
{
    const TTipoValorFiltro tipo = TipoValor(campo);
    const QList<TOperadorFiltro> operadores = Operadores(campo);
    if (tipo == TTipoValorFiltro::Nenhum || operadores.isEmpty())
        throw EErroConversao(QStringLiteral("O campo \"%1\" não oferece valores para o filtro.").arg(campo.DescricaoCampo));
    if (operador < 0 || operador >= operadores.size())
        throw EErroConversao(QStringLiteral("Condição inválida para o campo \"%1\".").arg(campo.DescricaoCampo));
    const TOperadorFiltro &op = operadores[operador];

    TPecaFiltro peca;
    peca.CondicaoApresentacao = op.Legenda;
    peca.CondicaoSQL = op.SQL;
    peca.Tabela = tipo == TTipoValorFiltro::TabelaValores || tipo == TTipoValorFiltro::LookUp ? 1 : 0;
    peca.FlagDic = campo.TabelaSubDic.isEmpty() ? 0 : 1;
    const bool vazio = OperadorVazio(tipo, operador);

    // Starts as the listed operator and may be rewritten below, for dates and predicates, while
    // peca.CondicaoSQL keeps the listed one.
    QString condicao = op.SQL;       // the operator as written into the piece
    QString valorSTR;
    bool semCampo = false;           // a value table's predicate stands alone
    bool comparacaoTexto = false;

    switch (tipo) {
    case TTipoValorFiltro::Texto: {
        // The column is wrapped by ParteCampo exactly when the value goes through
        // AjustaFiltroTexto, so both sides are compared in the same form. A null test needs no
        // wrapping.
        comparacaoTexto = !vazio;
        if (vazio)
            break;
        if (OperadorLista(tipo, operador)) {
            QStringList ajustados;
            for (const QString &item : valor.Lista)
                ajustados.append(AjustaFiltroTexto(item));
            peca.ValorSQL = condf_ListaApresentada(ajustados, false);
            peca.ValorApresentacao = condf_ListaApresentada(valor.Lista, false);
            valorSTR = peca.ValorApresentacao;
            break;
        }
        QString padrao = valor.Texto;
        // The wildcard goes where the text may continue: 6 and 9 give "ana%", 7 and 10 "%ana%", 8
        // and 11 "%ana". It stays in ValorApresentacao, and ValorDaPeca takes it off by the same
        // positions.
        if (operador == 6 || operador == 9)
            padrao = padrao + u'%';
        else if (operador == 7 || operador == 10)
            padrao = u'%' + padrao + u'%';
        else if (operador == 8 || operador == 11)
            padrao = u'%' + padrao;
        peca.ValorSQL = TextoLiteralSQL(AjustaFiltroTexto(padrao));
        peca.ValorApresentacao = padrao;
        valorSTR = TextoLiteralSQL(padrao);
        break;
    }
    case TTipoValorFiltro::Numero: {
        if (OperadorLista(tipo, operador)) {
            QStringList itens;
            for (const QString &item : valor.Lista) {
                const QString numero = ItemDaLista(item, true);
                if (!numero.isEmpty())
                    itens.append(numero);
            }
            peca.ValorSQL = condf_ListaApresentada(itens, true);
            peca.ValorApresentacao = peca.ValorSQL;
        } else {
            // The SQL keeps the full number, while the shown text is rounded to the field's
            // decimals: with two, 1.239 is compared as 1.239 and shown as 1.24 in the format of
            // NumeroEmTexto. Negative decimals count as 0.
            peca.ValorSQL = NumeroSQL(valor.Numero);
            peca.ValorApresentacao = NumeroEmTexto(RoundDec(valor.Numero, std::max(0, campo.Decimais)),
                                                   std::max(0, campo.Decimais));
        }
        valorSTR = peca.ValorSQL;
        break;
    }
    case TTipoValorFiltro::Data: {
        if (vazio) {
            condicao = QStringLiteral(" is null");
            break;
        }
        if (!valor.Data.isValid())
            throw EErroConversao(QStringLiteral("Data inválida para o campo \"%1\".").arg(campo.DescricaoCampo));
        // A day is compared as the span from its first to its last second, since the column may
        // carry a time of day.
        const QString inicio = condf_DataHora(valor.Data, QStringLiteral("00:00:00"));
        const QString fim = condf_DataHora(valor.Data, QStringLiteral("23:59:59"));
        // Equality becomes a range: "Igual a" 15/03/2024 gives between '03/15/2024 00:00:00' and
        // '03/15/2024 23:59:59', and "Diferente de" its negation.
        if (op.SQL == QStringLiteral("=") || op.SQL == QStringLiteral("<>")) {
            condicao = op.SQL == QStringLiteral("=") ? QStringLiteral(" between ") : QStringLiteral(" not between ");
            peca.ValorSQL = inicio + QStringLiteral(" and ") + fim;
        } else {
            condicao = u' ' + op.SQL + u' ';
            // ">" and "<=" take the end of the day, "<" and ">=" its start. "Maior que" 15/03/2024
            // thus leaves out the whole of the 15th, and "Maior ou Igual" takes all of it.
            peca.ValorSQL = op.SQL == QStringLiteral(">") || op.SQL == QStringLiteral("<=") ? fim : inicio;
        }
        peca.ValorApresentacao = valor.Data.toString(condf_FormatoData);
        valorSTR = TextoLiteralSQL(valor.Data.toString(QStringLiteral("MM/dd/yyyy")));
        break;
    }
    case TTipoValorFiltro::Logico:
        // The database is asked for 'S' or 'N'; the words true and false go only into LinhaSTR.
        peca.ValorSQL = TextoLiteralSQL(valor.Sim ? QStringLiteral("S") : QStringLiteral("N"));
        peca.ValorApresentacao = valor.Sim ? QStringLiteral("Sim") : QStringLiteral("Não");
        valorSTR = valor.Sim ? QStringLiteral(" true ") : QStringLiteral(" false ");
        break;
    case TTipoValorFiltro::TabelaValores: {
        const QList<TEntradaTabelaFiltro> entradas = Tabela(campo.TabelaExterna);
        // The clerk's choice is matched by its shown text, exactly, and the first entry with that
        // text gives the real value.
        const auto entrada = std::find_if(entradas.cbegin(), entradas.cend(), [&](const TEntradaTabelaFiltro &e) {
            return e.ValorApres == valor.Texto;
        });
        if (entrada == entradas.cend())
            throw EErroConversao(QStringLiteral("Valor \"%1\" não pertence ao campo \"%2\".")
                                     .arg(valor.Texto, campo.DescricaoCampo));
        peca.ValorApresentacao = entrada->ValorApres;
        if (entrada->Tipo == u'S') {
            // The program's own predicate; "Diferente de" negates it.
            semCampo = true;
            // Emptied because the parentheses below carry the whole condition: "X = 1" under
            // "Diferente de" becomes " not (X = 1) ", with no column or operator before it.
            condicao.clear();
            peca.ValorSQL = (op.SQL == QStringLiteral("<>") ? QStringLiteral(" not (") : QStringLiteral(" ("))
                + entrada->ValorReal + QStringLiteral(") ");
        } else if (campo.Tipo.toUpper() == u'N' || entrada->Tipo == u'N') {
            bool ok = false;
            const double numero = QLocale::c().toDouble(entrada->ValorReal.trimmed(), &ok);
            if (!ok)
                throw EErroConversao(QStringLiteral("Valor \"%1\" do campo \"%2\" não é um número.")
                                         .arg(entrada->ValorReal, campo.DescricaoCampo));
            peca.ValorSQL = NumeroSQL(numero);
        } else {
            peca.ValorSQL = TextoLiteralSQL(entrada->ValorReal);
        }
        valorSTR = peca.ValorSQL;
        break;
    }
    case TTipoValorFiltro::LookUp: {
        if (vazio)
            break;
        const TEntradaLookUpFiltro lookup = LookUp(campo.TabelaExterna);
        if (!lookup.Dados)
            throw EErroConversao(QStringLiteral("Valor \"%1\" não pertence ao campo \"%2\".")
                                     .arg(valor.Texto, campo.DescricaoCampo));
        // The lookup's data set is opened on first use and is not closed here.
        if (!lookup.Dados->Ativo())
            lookup.Dados->Abrir();
        if (!lookup.Dados->Localizar(lookup.CampoApres, valor.Texto))
            throw EErroConversao(QStringLiteral("Valor \"%1\" não pertence ao campo \"%2\".")
                                     .arg(valor.Texto, campo.DescricaoCampo));
        // Read from the row that Localizar has just found, so the search must come first. The
        // clerk saw CampoApres, but the condition compares CampoRetorno.
        const QVariant retorno = lookup.Dados->Valor(lookup.CampoRetorno);
        if (lookup.Tipo == u'N' || campo.Tipo.toUpper() == u'N') {
            bool ok = false;
            const double numero = retorno.toDouble(&ok);
            if (!ok)
                throw EErroConversao(QStringLiteral("Valor \"%1\" do campo \"%2\" não é um número.")
                                         .arg(retorno.toString(), campo.DescricaoCampo));
            peca.ValorSQL = NumeroSQL(numero);
        } else {
            peca.ValorSQL = TextoLiteralSQL(retorno.toString());
        }
        peca.ValorApresentacao = valor.Texto;
        valorSTR = peca.ValorSQL;
        break;
    }
    case TTipoValorFiltro::Nenhum:
        break;
    }

    if (!semCampo)
        peca.CampoSQL = ParteCampo(campo, comparacaoTexto);
    // A number field VALOR with "Igual a" 1.5 gives "VALOR =1.5". For null tests ValorSQL is empty
    // and the operator ends the line.
    peca.LinhaSQL = semCampo ? peca.ValorSQL : peca.CampoSQL + u' ' + condicao + peca.ValorSQL;
    peca.LinhaSTR = semCampo ? peca.ValorSQL : u' ' + campo.NomeCampo + u' ' + op.SQL + valorSTR;
    // A predicate without a column never went through ParteCampo, so it has no open parentheses to
    // close, even though FlagDic is 1.
    if (peca.FlagDic == 1 && !semCampo) {
        // The sub-select takes the record's current row only.
        const QString fecho = u' ' + TDialeto::DaConexao(AliasPadrao).LimitaLinhas(1) + QStringLiteral("  )) ");
        peca.LinhaSQL += fecho;
        peca.LinhaSTR += fecho;
    }
    return peca;
}

// The way back from Montar, used with the same field and operator position: it takes
// ValorApresentacao apart into the value it was made from. The position is not checked against the
// list here; Montar does that when the piece is built again.
TValorFiltro TDeclaracoesFiltro::ValorDaPeca(const TCampoFiltro &campo, int operador,
                                           const QString &valorApresentacao) const
{
    const TTipoValorFiltro tipo = TipoValor(campo);
    TValorFiltro valor;
    const QString &v = valorApresentacao;
    if (OperadorVazio(tipo, operador))
        return valor;
    switch (tipo) {
    case TTipoValorFiltro::Texto:
        if (OperadorLista(tipo, operador)) {
            valor.Lista = condf_LerListaTextos(v);
        } else if (OperadorLike(operador)) {
            const bool inicio = operador == 7 || operador == 10 || operador == 8 || operador == 11;
            const bool fim = operador == 6 || operador == 9 || operador == 7 || operador == 10;
            // The length test matters for "Contenha": a lone "%" both starts and ends with the
            // wildcard but has size 1, less than the two expected, and is refused. "%ana%" gives
            // "ana".
            if ((inicio && !v.startsWith(u'%')) || (fim && !v.endsWith(u'%')) || v.size() < int(inicio) + int(fim))
                throw EErroConversao(QStringLiteral("Valor inválido para a condição."));
            valor.Texto = v.mid(inicio ? 1 : 0, v.size() - int(inicio) - int(fim));
        } else {
            valor.Texto = v;
        }
        break;
    case TTipoValorFiltro::Numero:
        if (OperadorLista(tipo, operador)) {
            const QString corpo = v.trimmed();
            if (!corpo.startsWith(u'(') || !corpo.endsWith(u')'))
                throw EErroConversao(QStringLiteral("Lista de valores inválida."));
            // The inside of "(15,3)" goes through ItensDaLista, so each number is checked again on
            // the way back.
            valor.Lista = ItensDaLista(corpo.mid(1, corpo.size() - 2), true);
        } else {
            valor.Numero = condf_LerNumero(v);
        }
        break;
    case TTipoValorFiltro::Data:
        // Expects the shown form, day first, not the month-first form of the SQL literals.
        valor.Data = QDate::fromString(v.trimmed(), condf_FormatoData);
        if (!valor.Data.isValid())
            throw EErroConversao(QStringLiteral("Data inválida: %1").arg(v));
        break;
    case TTipoValorFiltro::Logico:
        if (v != QStringLiteral("Sim") && v != QStringLiteral("Não"))
            throw EErroConversao(QStringLiteral("Valor inválido para a condição."));
        valor.Sim = v == QStringLiteral("Sim");
        break;
    case TTipoValorFiltro::TabelaValores:
    case TTipoValorFiltro::LookUp:
        // Taken as it is; whether the text still belongs to the table or lookup is found out by
        // Montar.
        valor.Texto = v;
        break;
    case TTipoValorFiltro::Nenhum:
        throw EErroConversao(QStringLiteral("O campo \"%1\" não oferece valores para o filtro.").arg(campo.DescricaoCampo));
    }
    return valor;
}
