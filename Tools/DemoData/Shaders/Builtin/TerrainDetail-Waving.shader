// Terrain grass meshes lying on the ground's normal: swaying in the wind, cut out by the atlas's
// alpha and faded out towards the detail distance; unlit, both sides.
Shader "Hidden/TerrainEngine/Details/WavingDoublePass" {
	Properties {
		_MainTex ("Atlas (RGB) Cutout (A)", 2D) = "white" {}
		_Cutoff ("Cutoff", Float) = 0.375
	}
	SubShader {
		Tags { "Queue" = "Geometry+200" "IgnoreProjector" = "True" "RenderType" = "Grass" }
		Pass {
			Cull Off
			Lighting Off
			Program "vp" {
				SubProgram "gles " {
					Keywords { }
					Bind "vertex" Vertex
					Bind "color" Color
					Bind "texcoord" TexCoord0
					Vector 0 [_CameraPosition]
					Vector 1 [_WaveAndDistance]
					Vector 2 [_WavingTint]
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec4 _glesColor;
attribute vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
uniform highp vec4 _CameraPosition;
uniform highp vec4 _WaveAndDistance;
uniform lowp vec4 _WavingTint;
varying mediump vec2 xlv_TEXCOORD0;
varying lowp vec4 xlv_COLOR;
void main ()
{
  highp vec4 pos = _glesVertex;
  lowp vec4 color = _glesColor;
  // The tops sway (the vertex alpha weighs the sway: 0 at the foot) and take on the tint as they lean.
  highp float lean = _glesColor.a * _WaveAndDistance.z;
  highp float phase = (_WaveAndDistance.x + pos.x * 0.1 + pos.z * 0.13) * (1.0 + _WaveAndDistance.y * 20.0);
  highp float sway = sin (phase * 6.2831853);
  pos.x += sway * lean * 0.05;
  pos.z += cos (phase * 4.3982297) * lean * 0.05;
  color.rgb = mix (color.rgb, color.rgb * _WavingTint.rgb * 2.0, clamp (lean * (sway * 0.5 + 0.5) * 0.15, 0.0, 1.0));
  // Faded out over the last part of the detail distance.
  highp vec3 offset = pos.xyz - _CameraPosition.xyz;
  color.a = clamp (2.0 * (1.0 - dot (offset, offset) * _CameraPosition.w), 0.0, 1.0);
  gl_Position = glstate_matrix_mvp * pos;
  xlv_TEXCOORD0 = _glesMultiTexCoord0.xy;
  xlv_COLOR = color;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform lowp float _Cutoff;
varying mediump vec2 xlv_TEXCOORD0;
varying lowp vec4 xlv_COLOR;
void main ()
{
  lowp vec4 c = texture2D (_MainTex, xlv_TEXCOORD0) * xlv_COLOR;
  if (c.a < _Cutoff)
    discard;
  gl_FragColor = vec4 (c.rgb, 1.0);
}
#endif"
				}
				SubProgram "gles3 " {
					Keywords { }
					Bind "vertex" Vertex
					Bind "color" Color
					Bind "texcoord" TexCoord0
					Vector 0 [_CameraPosition]
					Vector 1 [_WaveAndDistance]
					Vector 2 [_WavingTint]
"!!GLES3
#version 300 es
#ifdef VERTEX
in vec4 _glesVertex;
in vec4 _glesColor;
in vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
uniform highp vec4 _CameraPosition;
uniform highp vec4 _WaveAndDistance;
uniform lowp vec4 _WavingTint;
out mediump vec2 xlv_TEXCOORD0;
out lowp vec4 xlv_COLOR;
void main ()
{
  highp vec4 pos = _glesVertex;
  lowp vec4 color = _glesColor;
  // The tops sway (the vertex alpha weighs the sway: 0 at the foot) and take on the tint as they lean.
  highp float lean = _glesColor.a * _WaveAndDistance.z;
  highp float phase = (_WaveAndDistance.x + pos.x * 0.1 + pos.z * 0.13) * (1.0 + _WaveAndDistance.y * 20.0);
  highp float sway = sin (phase * 6.2831853);
  pos.x += sway * lean * 0.05;
  pos.z += cos (phase * 4.3982297) * lean * 0.05;
  color.rgb = mix (color.rgb, color.rgb * _WavingTint.rgb * 2.0, clamp (lean * (sway * 0.5 + 0.5) * 0.15, 0.0, 1.0));
  // Faded out over the last part of the detail distance.
  highp vec3 offset = pos.xyz - _CameraPosition.xyz;
  color.a = clamp (2.0 * (1.0 - dot (offset, offset) * _CameraPosition.w), 0.0, 1.0);
  gl_Position = glstate_matrix_mvp * pos;
  xlv_TEXCOORD0 = _glesMultiTexCoord0.xy;
  xlv_COLOR = color;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform lowp float _Cutoff;
in mediump vec2 xlv_TEXCOORD0;
in lowp vec4 xlv_COLOR;
out mediump vec4 _glesFragColor;
void main ()
{
  lowp vec4 c = texture (_MainTex, xlv_TEXCOORD0) * xlv_COLOR;
  if (c.a < _Cutoff)
    discard;
  _glesFragColor = vec4 (c.rgb, 1.0);
}
#endif"
				}
			}
			Program "fp" {
				SubProgram "gles " { Keywords { } SetTexture 0 [_MainTex] 2D "!!GLES" }
				SubProgram "gles3 " { Keywords { } SetTexture 0 [_MainTex] 2D "!!GLES3" }
			}
		}
	}
}
