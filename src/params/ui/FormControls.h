#pragma once

// Small factories for the classic controls of the parameter pages, each named as on the form.

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QSlider>
#include <QStringList>

namespace servo::params::ui {

QLabel* MakeLabel(QWidget* parent, const QString& name, const QString& text, QRect geometry);
QSlider* MakeClassicTrackBar(QWidget* parent, const QString& name, int minimum, int maximum, int position);
QCheckBox* MakeCheckBox(QWidget* parent, const QString& name, const QString& text, bool checked);
QComboBox* MakeListBox(QWidget* parent, const QString& name, const QStringList& items);

// Keeps a caption label enabled exactly while its check box is, so that a disabled box's
// caption looks disabled too.
void CaptionFollowsBox(QLabel* caption, QCheckBox* box);

// Hides a control for good: classic controls that only hold values.
void HideForGood(QWidget* control);

} // namespace servo::params::ui
